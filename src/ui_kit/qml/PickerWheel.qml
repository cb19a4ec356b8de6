import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// One wheel of a picker: the row in the middle is the chosen one; the wheel of a mouse turns it too.
Tumbler {
    id: wheel

    // Turns a model value into the text shown.
    property var label: value => value

    visibleItemCount: 5
    wrap: false
    Accessible.role: Accessible.List
    Accessible.name: objectName

    delegate: Text {
        required property var modelData
        required property int index

        text: wheel.label(modelData)
        textFormat: Text.PlainText
        font: Theme.font(index === wheel.currentIndex ? 18 : 16, index === wheel.currentIndex)
        color: index === wheel.currentIndex ? Theme.text : Theme.textTertiary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2) * 0.6
        elide: Text.ElideRight
    }
}
