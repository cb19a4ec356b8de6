import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// The room's chat at its lower left: it grows upward to 173 points, follows new rows, and while the reader has
// scrolled up a tip counts what is held back.
Item {
    id: root

    required property ZRLiveCommentTable table

    objectName: "commentTable"
    height: Math.min(173, list.contentHeight)

    ListView {
        id: list

        objectName: "commentList"
        anchors.fill: parent
        anchors.bottomMargin: tip.visible && root.height >= 173 ? 40 : 0
        clip: true
        spacing: 4
        model: root.table
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        Accessible.role: Accessible.List
        Accessible.name: qsTr("评论")

        readonly property real distanceFromBottom: Math.max(0, contentHeight - contentY - height + originY)

        onContentYChanged: root.table.scrolled(distanceFromBottom, dragging)
        onDraggingChanged: if (!dragging)
            root.table.dragEnded(distanceFromBottom)

        delegate: CommentTableRow {
        }

        Connections {
            target: root.table

            function onScrollToBottom() {
                list.positionViewAtEnd();
            }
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
