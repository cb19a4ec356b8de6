import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// A notice over a dimmed screen with two lines and "确定". A tap anywhere closes it; the button closes it and then
// reports its choice.
Rectangle {
    id: root

    property string subsidydiamond
    property string message
    signal dismissMore(int choice)

    objectName: "treasureNotice"
    color: Qt.rgba(0, 0, 0, 0.7)

    TapHandler {
        onTapped: root.visible = false
    }

    Rectangle {
        anchors.centerIn: parent
        width: 250
        height: 140
        radius: 8
        opacity: 0.9
        color: Theme.surface
        clip: true

        Text {
            y: 20
            width: parent.width
            height: 30
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: root.subsidydiamond
            textFormat: Text.PlainText
            font: Theme.font(15)
            color: CommentsStyle.ink
        }

        Text {
            y: 50
            width: parent.width
            height: 20
            horizontalAlignment: Text.AlignHCenter
            text: root.message
            textFormat: Text.PlainText
            font: Theme.font(15)
            color: CommentsStyle.ink
        }

        Rectangle {
            y: 89
            width: parent.width
            height: 1
            color: "#dddddd"
        }

        Text {
            objectName: "treasureConfirm"
            y: 90
            width: parent.width
            height: 50
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr("确定")
            font: Theme.font(15)
            color: "#ff6826"
            Accessible.role: Accessible.Button
            Accessible.name: text

            TapHandler {
                onTapped: {
                    root.visible = false;
                    root.dismissMore(2);
                }
            }
        }
    }
}
