import QtQuick
import Chengyutai.UiKit
import Chengyutai.Account

// The gate before going live: bind a phone (and, if one likes, a microblog account).
KitScreen {
    id: view

    readonly property ZRBindPhoneAndWeiboViewController screen: controller as ZRBindPhoneAndWeiboViewController

    objectName: "bindGateScreen"

    Column {
        anchors.fill: parent
        anchors.margins: Theme.margin
        anchors.topMargin: 30
        spacing: 10
        visible: view.screen !== null

        AccountButton {
            id: bindPhoneButton

            objectName: "bindPhone"
            width: parent.width
            light: view.screen ? view.screen.phoneEnabled : true
            enabled: view.screen ? view.screen.phoneEnabled : false
            text: view.screen ? view.screen.phoneTitle : ""
            background: Rectangle {
                radius: height / 2
                color: view.screen && !view.screen.phoneEnabled ? Theme.success : Theme.surface
                border.width: 1
                border.color: view.screen && view.screen.phoneBound ? Theme.success : Theme.accent
            }
            contentItem: Text {
                text: bindPhoneButton.text
                font: Theme.body
                color: view.screen && !view.screen.phoneEnabled ? Theme.textOnAccent : Theme.accent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: view.screen.bindPhoneBtn()
        }

        AccountButton {
            id: bindWeiboButton

            objectName: "bindWeibo"
            width: parent.width
            enabled: view.screen ? !view.screen.weiboBound : false
            text: view.screen ? view.screen.weiboTitle : ""
            background: Rectangle {
                radius: height / 2
                color: view.screen && view.screen.weiboBound ? Theme.success : Theme.surface
                border.width: 1
                border.color: view.screen && view.screen.weiboBound ? Theme.success : Theme.accent
            }
            contentItem: Text {
                text: bindWeiboButton.text
                font: Theme.body
                color: view.screen && view.screen.weiboBound ? Theme.textOnAccent : Theme.accent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: view.screen.bindWeiBoBtn()
        }

        Item {
            width: 1
            height: 20
        }

        AccountButton {
            objectName: "next"
            width: parent.width
            text: qsTr("下一步")
            enabled: view.screen ? view.screen.nextEnabled : false
            onClicked: view.screen.nextLiveBtn()
        }

        Text {
            width: parent.width
            text: qsTr("绑定手机号才能开启直播哦，赶紧绑定吧")
            font: Theme.caption
            color: Theme.textTertiary
            wrapMode: Text.Wrap
        }
    }
}
