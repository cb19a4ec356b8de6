import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// A member's comment: avatar with badge, level, nickname and the text with its emoji.
Item {
    id: cell

    required property CommentTableRow row

    height: bubble.height

    Rectangle {
        id: bubble

        x: 10
        width: Math.min(parent.width - 10, Math.max(texts.implicitWidth + 52, 90))
        height: Math.max(44, texts.implicitHeight + 10)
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

        Column {
            id: texts

            x: 42
            y: 5
            spacing: 5
            width: Math.min(implicitWidth, cell.row.width - 75)

            Row {
                spacing: 5

                ArtImage {
                    width: 35
                    height: 15
                    artName: cell.row.levelIcon
                }

                Text {
                    width: Math.min(implicitWidth, cell.row.width - 140)
                    text: cell.row.nickname
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font(12)
                    color: CommentsStyle.nickname
                }
            }

            RichText {
                width: Math.min(implicitWidth, cell.row.width - 75)
                source: cell.row.comment
                font: Theme.font(13)
                color: CommentsStyle.ink
            }
        }
    }
}
