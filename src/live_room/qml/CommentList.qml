import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The comments, newest at the bottom; the list follows the newest unless the viewer has scrolled up.
ListView {
    id: list

    objectName: "commentList"
    clip: true
    spacing: 4
    verticalLayoutDirection: ListView.TopToBottom
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 200

    property bool following: true

    signal memberTapped(string memberId, string nickname)

    onMovementEnded: following = atYEnd
    onCountChanged: if (following)
        Qt.callLater(list.positionViewAtEnd)

    delegate: Item {
        id: row

        required property int kind
        required property string nickname
        required property string content
        required property int level
        required property bool isControl
        required property string rowColor
        required property string styledLine
        required property string memberId

        width: ListView.view ? ListView.view.width : 0
        height: bubble.height

        Rectangle {
            id: bubble

            TapHandler {
                enabled: row.memberId.length > 0
                onTapped: list.memberTapped(row.memberId, row.nickname)
            }

            width: Math.min(line.implicitWidth + 16, row.width)
            height: line.implicitHeight + 8
            radius: 12
            color: row.kind === CommentModel.System && row.rowColor.length > 0 ? row.rowColor : "#4d000000"

            Text {
                id: line

                x: 8
                y: 4
                width: row.width - 16
                wrapMode: Text.Wrap
                color: row.kind === CommentModel.System ? "#ffe08a" : "white"
                font.family: Theme.fontFamily
                font.pixelSize: 13
                textFormat: Text.StyledText
                text: row.styledLine
            }
        }
    }
}
