import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// A sheet telling the sender of an envelope that what nobody grabbed came back. A tap anywhere puts it away.
Rectangle {
    id: root

    property bool shown: false
    // The coins that went back to the sender.
    property int amount: 0
    signal dismissed

    function show(coins: int) {
        amount = coins;
        shown = true;
    }

    objectName: "envelopeReturn"
    color: Qt.rgba(0, 0, 0, 0.3)
    visible: shown || panel.y < height

    TapHandler {
        onTapped: root.shown = false
    }

    Rectangle {
        id: panel

        width: parent.width
        height: parent.height * 0.27
        y: root.shown ? parent.height - height + 20 : parent.height + 75
        color: "white"

        Behavior on y  {
            SpringAnimation {
                spring: 3
                damping: 0.3
            }
        }

        onYChanged: if (!root.shown && y >= root.height + 75)
            root.dismissed()

        ArtImage {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -37.5
            width: 75
            height: 75
            artName: "ZRLiveRedEnvelopReturn"
        }

        Text {
            objectName: "returnText"
            y: 52.5
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("红包剩余红包%1已经返还").arg(root.amount)
            font: Theme.font(15)
            color: CommentsStyle.ink
        }

        Rectangle {
            objectName: "returnAcknowledge"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 101.5
            width: parent.width * 0.76
            height: width * 0.12
            radius: 8
            color: CommentsStyle.notice
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("知道啦")

            Text {
                anchors.centerIn: parent
                text: qsTr("知道啦")
                font: Theme.font(15)
                color: "white"
            }
        }
    }
}
