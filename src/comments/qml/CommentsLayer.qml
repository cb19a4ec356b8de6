import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// What comments lay over the room's video: the chat at the lower left, the bullets, the comment bar and the
// red-envelope cards on top. The room gives it its size and the room's comments.
Item {
    id: root

    required property RoomComments comments
    property bool inputShown: false

    objectName: "commentsLayer"

    BulletLayer {
        anchors.fill: parent
        bullets: root.comments.bullets
    }

    // The chat stands on the comment bar while that is up, else on the layer's bottom edge: the room places what
    // goes above the chat by that edge.
    CommentTableView {
        x: 0
        width: parent.width * 0.75
        anchors.bottom: root.inputShown ? bar.top : parent.bottom
        anchors.bottomMargin: root.inputShown ? 10 : 0
        table: root.comments.table
    }

    CommentInputBar {
        id: bar

        width: parent.width
        anchors.bottom: parent.bottom
        input: root.comments.input
        visible: root.inputShown
    }

    Repeater {
        model: root.comments.envelopes.cards

        delegate: RedEnvelopeCard {
            required property var modelData

            anchors.fill: parent
            card: modelData
        }
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.4
        width: toast.implicitWidth + 24
        height: 36
        radius: 6
        color: Qt.rgba(0, 0, 0, 0.75)
        visible: root.comments.toast.length > 0

        Text {
            id: toast

            anchors.centerIn: parent
            text: root.comments.toast
            textFormat: Text.PlainText
            font: Theme.font(14)
            color: "white"
        }
    }
}
