import QtQuick
import Chengyutai.UiKit

// Where the window's one transient tip shows: centred, over everything, letting touches through.
Item {
    id: host

    objectName: "tipLayer"

    Rectangle {
        id: bubble

        objectName: "tip"
        anchors.centerIn: parent
        width: Math.min(label.implicitWidth + 36, host.width - 60)
        height: label.implicitHeight + 22
        radius: 10
        color: Theme.toast
        opacity: Tips.shown ? 1 : 0
        visible: opacity > 0
        scale: Tips.shown ? 1 : 0.92
        Accessible.role: Accessible.AlertMessage
        Accessible.name: label.text

        Behavior on opacity  {
            NumberAnimation {
                duration: 160
            }
        }

        Behavior on scale  {
            NumberAnimation {
                duration: 160
                easing.type: Easing.OutCubic
            }
        }

        Text {
            id: label

            property string shown

            anchors.centerIn: parent
            width: Math.min(implicitWidth, host.width - 96)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: shown
            textFormat: Text.PlainText
            font: Theme.font(14)
            color: Theme.textOnAccent

            // The text stays while the tip fades out.
            Connections {
                function onChanged() {
                    if (Tips.shown)
                        label.shown = Tips.text;
                }

                target: Tips
            }
        }
    }
}
