import QtQuick
import Chengyutai.UiKit
import Chengyutai.ShareSettings

// 意见反馈: the feedback text, the contact and 发送; the form moves up for the keyboard on short screens.
KitScreen {
    id: screen

    readonly property ZRFeedbackViewController form: controller as ZRFeedbackViewController

    objectName: "feedback"
    backgroundColor: Theme.background

    barItems: Text {
        objectName: "feedbackSend"
        height: Theme.navigationBarHeight
        verticalAlignment: Text.AlignVCenter
        rightPadding: 12
        text: qsTr("发送")
        font: Theme.font(15, true)
        color: screen.form && screen.form.sending ? Theme.textTertiary : Theme.accent
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: screen.form.sendInfo()
        }
    }

    // A touch outside the fields puts the keyboard away.
    TapHandler {
        onTapped: {
            infoText.focus = false;
            contact.focus = false;
            screen.form.touchesBegan();
        }
    }

    Item {
        id: body

        width: parent.width
        height: parent.height
        y: screen.form ? -screen.form.lift : 0
        Behavior on y  {
            NumberAnimation {
                duration: 300
            }
        }

        Rectangle {
            width: parent.width
            height: 120
            color: "white"

            TextEdit {
                id: infoText

                objectName: "feedbackText"
                x: 5
                width: parent.width - 10
                height: parent.height
                topPadding: 8
                text: screen.form ? screen.form.infoText : ""
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font: Theme.font(15)
                color: "#888888"
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTr("反馈内容")
                onTextChanged: if (screen.form)
                    screen.form.infoText = text
            }

            Text {
                x: 10
                y: 8
                width: parent.width - 20
                visible: screen.form !== null && screen.form.hintShown
                text: qsTr("尽量详细的描述您遇到的问题和现象，也欢迎对我们吐槽您不爽的地方，感谢您给我们提出宝贵的意见")
                wrapMode: Text.Wrap
                font: Theme.font(15)
                color: "#888888"
            }
        }

        Text {
            x: 10
            y: 140
            height: 30
            verticalAlignment: Text.AlignVCenter
            text: qsTr("联系方式")
            font: Theme.font(15)
            color: "#181716"
        }

        Rectangle {
            y: 170
            width: parent.width
            height: 35
            color: "white"

            TextInput {
                id: contact

                objectName: "feedbackContact"
                x: 10
                width: parent.width - 20
                height: parent.height
                verticalAlignment: TextInput.AlignVCenter
                text: screen.form ? screen.form.contact : ""
                font: Theme.font(15)
                color: "#888888"
                clip: true
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTr("联系方式")
                onTextChanged: if (screen.form)
                    screen.form.contact = text
                onActiveFocusChanged: if (activeFocus && screen.form)
                    screen.form.textFieldDidBeginEditing()

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: contact.text.length === 0
                    text: qsTr("手机号码/邮箱/QQ号，方便我们与你联系")
                    font: Theme.font(15)
                    color: "#bbbbbb"
                }
            }
        }
    }

    // While a send is out the form takes no taps, and says so.
    BaseRotateLoadingView {
        anchors.centerIn: parent
        width: 70
        height: 70
        rotateMode: 1
        running: screen.form !== null && screen.form.sending
    }
}
