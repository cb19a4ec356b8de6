import QtQuick
import Chengyutai.UiKit

// The outside service's consent sheet, over the whole window whichever screen asked.
Rectangle {
    id: sheet

    objectName: "consentSheet"
    anchors.fill: parent
    color: Theme.scrim
    visible: ConsentSheet.asking

    TapHandler {
    }

    // Made while a consent is asked for, not with the window.
    Loader {
        anchors.fill: parent
        active: ConsentSheet.asking

        sourceComponent: Item {
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                // As tall as what it says, so that a longer text never pushes the buttons off the screen.
                height: content.implicitHeight + 40
                color: Theme.surface
                radius: 14

                // Rounded at the top only; the bottom edge meets the screen's.
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: parent.radius
                    color: parent.color
                }

                Column {
                    id: content

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 20
                    spacing: 14

                    Text {
                        width: parent.width
                        text: qsTr("%1 授权").arg(ConsentSheet.serviceName)
                        textFormat: Text.PlainText
                        font: Theme.title
                        color: Theme.text
                        horizontalAlignment: Text.AlignHCenter
                    }

                    Text {
                        width: parent.width
                        text: qsTr("“澄屿台”申请使用你的%1账号%2，获得你的公开信息（昵称、头像等）。").arg(ConsentSheet.serviceName).arg(ConsentSheet.purpose)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.body
                        color: Theme.textSecondary
                    }

                    PillButton {
                        objectName: "consentAgree"
                        width: parent.width
                        text: qsTr("同意")
                        onClicked: ConsentSheet.agree()
                    }

                    PillButton {
                        objectName: "consentCancel"
                        width: parent.width
                        outlined: true
                        text: qsTr("取消")
                        onClicked: ConsentSheet.cancel()
                    }
                }
            }
        }
    }
}
