import QtQuick
import Chengyutai.UiKit
import Chengyutai.Account

// The one SMS-code form: area code, phone number, and the code with its get-code button.
Column {
    id: form

    property SmsCodeRequest request
    property SmsCodeScreen screen
    property string phoneHint: qsTr("请输入手机号码")
    property string codeHint: qsTr("请输入验证码")

    spacing: 10

    Rectangle {
        objectName: "areaRow"
        width: parent.width
        height: 43
        radius: 10
        color: Theme.surface

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: form.request ? form.request.areaText : ""
            textFormat: Text.PlainText
            font: Theme.body
            color: Theme.text
        }

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("选择地区 ›")
            font: Theme.caption
            color: Theme.textSecondary
        }

        TapHandler {
            onTapped: form.screen.selectAreButTag()
        }
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("选择国家或地区")
    }

    AccountField {
        objectName: "phone"
        width: parent.width
        hint: form.phoneHint
        inputMethodHints: Qt.ImhDialableCharactersOnly
        value: form.request ? form.request.phone : ""
        function accept(text: string): bool {
            return form.request.setPhone(text);
        }
    }

    Row {
        width: parent.width
        spacing: 10

        AccountField {
            objectName: "code"
            width: parent.width - sendCode.width - 10
            hint: form.codeHint
            inputMethodHints: Qt.ImhDigitsOnly
            value: form.request ? form.request.code : ""
            function accept(text: string): bool {
                return form.request.setCode(text);
            }
        }

        AccountButton {
            id: sendCode

            objectName: "sendCode"
            width: 110
            light: true
            enabled: form.request ? form.request.sendEnabled : false
            text: form.request ? form.request.sendTitle : ""
            onClicked: form.request.send()
        }
    }
}
