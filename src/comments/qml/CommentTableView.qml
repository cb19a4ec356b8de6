pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// The room's chat at its lower left: it grows upward to 173 points, then stays there with its top edge fading out,
// follows new rows, and while the reader has scrolled up a tip counts what is held back.
Item {
    id: root

    required property ZRLiveCommentTable table

    objectName: "commentTable"
    height: Math.min(173, chatList.contentHeight)

    ListView {
        id: chatList

        objectName: "commentList"
        anchors.fill: parent
        anchors.bottomMargin: tip.visible && root.height >= 173 ? 40 : 0
        clip: true
        model: root.table
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        Accessible.role: Accessible.List
        Accessible.name: qsTr("评论")

        readonly property real distanceFromBottom: Math.max(0, contentHeight - contentY - height + originY)
        // Once the chat is full, rows fade out over its top points instead of being cut off at its edge.
        readonly property bool faded: root.height >= 173
        readonly property real fadeLength: 36

        // How opaque a row from `top` to `bottom` in the content is: the fade taken at the middle of its shown part.
        function fadeAt(top: real, bottom: real): real {
            if (!chatList.faded)
                return 1;
            const shownTop = Math.max(top - chatList.contentY, 0);
            const shownBottom = Math.min(bottom - chatList.contentY, chatList.height);
            return Math.max(0, Math.min(1, (shownTop + shownBottom) / 2 / chatList.fadeLength));
        }

        property bool endPending: false

        function placeAtEnd() {
            chatList.endPending = false;
            chatList.positionViewAtEnd();
        }

        onContentYChanged: root.table.scrolled(distanceFromBottom, dragging)
        onDraggingChanged: if (!dragging)
            root.table.dragEnded(distanceFromBottom)

        delegate: CommentTableRow {
            id: chatRow

            opacity: chatList.fadeAt(chatRow.y, chatRow.y + chatRow.height)
        }

        Connections {
            target: root.table

            // Placing the list lays out its rows there and then, so a burst of rows is placed once, when the
            // burst has been taken in: rows that scrolled past within it are never made.
            function onScrollToBottom() {
                if (chatList.endPending)
                    return;
                chatList.endPending = true;
                placeLater.restart();
            }
        }

        // Runs once the events in hand have been taken in, and at most once a frame: in a busy room pushes come
        // in several reads a frame, and each placing would make the rows of its own.
        Timer {
            id: placeLater

            interval: 16
            onTriggered: chatList.placeAtEnd()
        }
    }

    Rectangle {
        id: tip

        objectName: "newMessagesTip"
        x: 10
        anchors.bottom: parent.bottom
        width: 104
        height: 35
        radius: 7
        color: "white"
        visible: !root.table.following && root.table.heldCount > 0
        Accessible.role: Accessible.Button
        Accessible.name: tipText.text

        Row {
            anchors.centerIn: parent
            spacing: 4

            Text {
                id: tipText

                text: root.table.tipText
                font: Theme.font(12)
                color: "black"
            }

            ArtImage {
                width: 12
                height: 12
                anchors.verticalCenter: parent.verticalCenter
                artName: "ZRArrowDown"
            }
        }

        TapHandler {
            onTapped: root.table.tableTipBtnOnClick()
        }
    }
}
