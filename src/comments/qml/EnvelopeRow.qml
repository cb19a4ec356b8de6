import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// A red envelope's row: who sent it and the blessing; a tap opens the envelope again.
Item {
    id: cell

    required property CommentTableRow row

    height: 68

    Rectangle {
        objectName: "envelopeRow"
        x: 10
        width: 170
        height: 60
        radius: 8
        color: CommentsStyle.envelopeRed
        Accessible.role: Accessible.Button
        Accessible.name: cell.row.bless

        Text {
            x: 8
            y: 6
            width: parent.width * 0.71
            text: cell.row.nickname
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.font(15, true)
            color: CommentsStyle.envelopeGold
        }

        Text {
            x: 8
            y: 27
            text: cell.row.bless
            textFormat: Text.PlainText
            font: Theme.font(12)
            color: "white"
        }

        TapHandler {
            onTapped: cell.row.table.rowTapped(cell.row.index)
        }
    }
}
