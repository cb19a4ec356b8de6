import QtQuick
import Chengyutai.UiKit
import Chengyutai.Account

// Binding a first phone number, or replacing the bound one.
KitScreen {
    id: view

    readonly property ZRBindIngPhoneViewController screen: controller as ZRBindIngPhoneViewController

    objectName: "bindPhoneScreen"

    Column {
        anchors.fill: parent
        anchors.margins: Theme.margin
        anchors.topMargin: 25
        spacing: 10
        visible: view.screen !== null

        SmsCodeForm {
            width: parent.width
            request: view.screen ? view.screen.sms : null
            screen: view.screen
            phoneHint: view.screen && view.screen.rebind ? qsTr("请输入新手机号码") : qsTr("请输入手机号码")
            codeHint: view.screen && view.screen.rebind ? qsTr("请输入收到的验证码") : qsTr("请输入验证码")
        }

        Text {
            width: parent.width
            visible: view.screen ? view.screen.showsRebindHint : false
            text: qsTr("更换手机号后原手机号将不能登录")
            horizontalAlignment: Text.AlignHCenter
            font: Theme.caption
            color: Theme.textTertiary
        }

        Item {
            width: 1
            height: 8
        }

        AccountButton {
            objectName: "confirm"
            width: parent.width
            text: qsTr("确定")
            enabled: view.screen ? view.screen.confirmEnabled : false
            onClicked: view.screen.registerAction()
        }
    }

    BusyOverlay {
        visible: view.screen ? view.screen.busy : false
    }
}
