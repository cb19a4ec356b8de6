import QtQuick
import Chengyutai.UiKit

// A titled white card of the gallery.
Column {
    id: section

    property string title
    default property alias content: card.data
    property real cardHeight: 100

    width: parent.width
    spacing: 8

    Text {
        x: Theme.margin + 4
        text: section.title
        font: Theme.font(13, true)
        color: Theme.textSecondary
    }

    Rectangle {
        id: card

        x: Theme.margin
        width: parent.width - 2 * Theme.margin
        height: section.cardHeight
        radius: 12
        color: Theme.surface
    }
}
