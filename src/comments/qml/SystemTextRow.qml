import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// A system text on its coloured panel, with the sender's level before it and a picture after it. A plain text's
// panel is 30 points high on one line and its text's height and 10 when wrapped; a system message's panel is its
// text's height. Each row keeps 5 points below its panel.
Item {
    id: cell

    required property CommentTableRow row

    readonly property bool plain: cell.row.kind === 4
    readonly property bool leveled: !cell.plain && cell.row.levelIcon.length > 0
    readonly property bool suffixed: !cell.plain && cell.row.suffixImage.length > 0
    readonly property real screenWidth: Theme.screenWidth
    // A system message: the room before its text, and the widest its text may run.
    readonly property real lead: cell.leveled ? 55 : 10
    readonly property real baseWidth: cell.suffixed ? cell.lead + 31 : cell.lead + 10
    readonly property real lineWidth: cell.suffixed ? cell.screenWidth - 60 - cell.lead - 31 : cell.screenWidth - 70 - cell.lead
    // A plain text wraps once its line and 20 pass the screen less 60.
    readonly property real plainLimit: cell.screenWidth - 60
    readonly property bool plainWraps: line.implicitWidth + 20 > cell.plainLimit

    height: panel.height + 5

    Rectangle {
        id: panel

        objectName: "systemRow"
        x: 10
        width: cell.plain ? Math.min(line.implicitWidth + 20, cell.plainLimit) : cell.baseWidth + Math.min(line.implicitWidth, cell.lineWidth)
        height: cell.plain ? (cell.plainWraps ? Math.floor(measure.height) + 10 : 30) : (line.text.length > 0 ? Math.floor(measure.height) : 0)
        radius: 8
        color: cell.row.panel

        ArtImage {
            x: 4
            y: 2
            width: 35
            height: 15
            artName: cell.row.levelIcon
            visible: cell.leveled
        }

        Text {
            id: line

            x: cell.plain ? 10 : cell.leveled ? 47 : 7
            width: panel.width - (cell.leveled ? 50 : 20) - (cell.suffixed ? 21 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: cell.row.styledText
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            font: Theme.font(15, true)
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(metrics.height) + 4
        }

        // The height is taken at the measuring width, whatever width the shown text has.
        Text {
            id: measure

            visible: false
            width: cell.plain ? cell.screenWidth - 80 : cell.lineWidth
            text: line.text
            textFormat: line.textFormat
            wrapMode: line.wrapMode
            font: line.font
            lineHeightMode: line.lineHeightMode
            lineHeight: line.lineHeight
        }

        FontMetrics {
            id: metrics

            font: line.font
        }

        CachedImage {
            x: line.x + line.width - 8
            width: 21
            height: 21
            url: cell.row.suffixImage
            placeholder: ""
            visible: cell.suffixed
        }
    }
}
