import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// A member's comment: avatar with badge, level, nickname and the text with its emoji. One line sits in a panel 44
// points high; a comment too long for the widest panel wraps at the chat's width less 65 and its panel takes the
// wrapped height and 29. Each row keeps 8 points below its panel.
Item {
    id: cell

    required property CommentTableRow row

    readonly property real chatWidth: cell.row.width
    readonly property bool wraps: comment.implicitWidth + 55 > chatWidth - 10

    height: bubble.height + 8

    Rectangle {
        id: bubble

        objectName: "commentPanel"
        x: 10
        width: Math.min(cell.chatWidth - 10, Math.max(nickname.implicitWidth + 90, comment.implicitWidth + 55))
        height: cell.wraps ? Math.floor(comment.height) + 29 : 44
        radius: 8
        color: CommentsStyle.panel
        clip: true

        CachedImage {
            id: avatar

            objectName: "commentAvatar"
            width: 34
            height: parent.height
            url: cell.row.avatar
            placeholder: "ZRIconImageDefault"
            Accessible.role: Accessible.Button
            Accessible.name: cell.row.nickname

            TapHandler {
                onTapped: cell.row.table.avatarTapped(cell.row.index)
            }
        }

        ArtImage {
            x: 27
            y: parent.height - 14
            width: 14
            height: 14
            artName: "ZRKong"
            visible: cell.row.roomController
        }

        ArtImage {
            x: 26
            y: parent.height - 14
            width: 14
            height: 14
            artName: cell.row.badge
            visible: !cell.row.roomController && cell.row.badge.length > 0
        }

        ArtImage {
            x: 42
            y: 5
            width: 35
            height: 15
            artName: cell.row.levelIcon
        }

        Text {
            id: nickname

            x: 82
            y: 5
            width: Math.min(implicitWidth, bubble.width - 90)
            height: 15
            verticalAlignment: Text.AlignVCenter
            text: cell.row.nickname
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.font(12)
            color: CommentsStyle.nickname
        }

        RichText {
            id: comment

            objectName: "commentText"
            x: 42
            y: 25
            width: cell.wraps ? cell.chatWidth - 65 : implicitWidth
            source: cell.row.comment
            font: Theme.font(13)
            color: CommentsStyle.ink
        }
    }
}
