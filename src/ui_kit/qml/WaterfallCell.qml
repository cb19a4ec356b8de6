import QtQuick
import Chengyutai.UiKit

// The base tile of a waterfall grid: a plain cell with a label that tiles may use or leave empty.
Item {
    property alias displayLabel: label

    Accessible.role: Accessible.ListItem
    Accessible.name: label.text

    Text {
        id: label

        anchors.fill: parent
        textFormat: Text.PlainText
        font: Theme.body
        color: Theme.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
