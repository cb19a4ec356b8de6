import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// A row of a member's post: cover, title, time, likes and comments, with a delete button that a left swipe
// uncovers and a right swipe covers; or, for a running live, its viewers and an arrow, with nothing to swipe.
Rectangle {
    id: postRow

    required property var record
    required property int row
    property PostRows rows: null
    readonly property bool running: record.kind === "running"

    objectName: "postRow." + row
    height: running ? 107 : 97
    color: running ? Theme.background : Theme.surface
    clip: true
    Accessible.role: Accessible.ListItem
    Accessible.name: record.title + " " + record.time

    Rectangle {
        objectName: "postRowDelete"
        anchors.right: parent.right
        width: 80
        height: parent.height
        color: Theme.danger
        visible: !postRow.running
        Accessible.role: Accessible.Button
        Accessible.name: deleteLabel.text

        Text {
            id: deleteLabel

            anchors.centerIn: parent
            text: qsTr("删除")
            font: Theme.font(15)
            color: Theme.textOnAccent
        }

        TapHandler {
            enabled: postRow.record.isDeleteState
            onTapped: postRow.rows.deleteTheCell(postRow.row)
        }
    }

    Rectangle {
        id: content

        x: postRow.record.isDeleteState ? -80 : 0
        y: postRow.running ? 10 : 0
        width: parent.width
        height: 97
        color: Theme.surface

        Behavior on x  {
            NumberAnimation {
                duration: 200
            }
        }

        CachedImage {
            id: cover

            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 73
            height: 73
            url: postRow.record.cover
            placeholder: "ZRLiveImageDefault"
        }

        Text {
            objectName: "postRowTitle"
            anchors.left: cover.right
            anchors.leftMargin: 18
            anchors.right: time.left
            anchors.rightMargin: 8
            y: 20
            height: 24
            text: postRow.record.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font: Theme.font(15)
            color: Theme.text
        }

        Text {
            id: time

            objectName: "postRowTime"
            anchors.right: parent.right
            anchors.rightMargin: postRow.running ? 40 : 15
            y: 58
            height: 20
            text: postRow.record.time
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            font: Theme.font(12)
            color: Theme.textTertiary
        }

        Row {
            anchors.left: cover.right
            anchors.leftMargin: 18
            y: 60
            spacing: 20

            Row {
                ArtImage {
                    width: 16
                    height: 16
                    artName: "ZRUserLiveLike"
                    visible: !postRow.running
                }

                Text {
                    objectName: "postRowLikes"
                    text: postRow.record.likes
                    textFormat: Text.PlainText
                    font: Theme.font(12)
                    color: Theme.text
                }
            }

            Row {
                visible: !postRow.running

                ArtImage {
                    width: 16
                    height: 16
                    artName: "ZRUserLiveComment"
                }

                Text {
                    text: postRow.record.comments
                    textFormat: Text.PlainText
                    font: Theme.font(12)
                    color: Theme.text
                }
            }
        }

        ArtImage {
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            artName: "ZRLiveNext"
            visible: postRow.running
        }

        Rectangle {
            x: cover.x
            anchors.bottom: parent.bottom
            width: parent.width - x
            height: 0.5
            color: Theme.separator
        }

        DragHandler {
            id: swipe

            target: null
            enabled: !postRow.running && postRow.rows !== null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: {
                if (!active && Math.abs(translation.x) > 20)
                    postRow.rows.handleSwipes(postRow.row, translation.x < 0);
            }
        }
    }
}
