import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// A system text on its coloured panel, with the sender's level before it and a picture after it.
Item {
    id: cell

    required property CommentTableRow row

    height: panel.height

    Rectangle {
        id: panel

        objectName: "systemRow"
        x: 10
        width: Math.min(cell.row.width - 10, line.implicitWidth + (cell.row.levelIcon.length > 0 ? 57 : 20) + (suffix.visible ? 21 : 0))
        height: line.implicitHeight + 10
        radius: 8
        color: cell.row.panel

        ArtImage {
            x: 4
            y: 2
            width: 35
            height: 15
            artName: cell.row.levelIcon
            visible: cell.row.levelIcon.length > 0
        }

        Text {
            id: line

            x: cell.row.levelIcon.length > 0 ? 47 : 10
            y: 5
            width: Math.min(implicitWidth, cell.row.width - 80)
            text: cell.row.styledText
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            font: Theme.font(15, true)
            lineHeight: 1.1
        }

        CachedImage {
            id: suffix

            x: line.x + line.width - 8
            width: 21
            height: 21
            url: cell.row.suffixImage
            placeholder: ""
            visible: cell.row.suffixImage.length > 0
        }
    }
}
