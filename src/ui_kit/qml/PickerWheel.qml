import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// One wheel of a picker, its model the rows' texts: the row in the middle is the chosen one; the wheel of a
// mouse turns it too.
Tumbler {
    id: wheel

    visibleItemCount: 5
    wrap: false
    Accessible.role: Accessible.List
    Accessible.name: objectName

    delegate: Text {
        required property string modelData
        required property int index
        readonly property PickerWheel wheel: Tumbler.tumbler as PickerWheel
        readonly property bool current: index === wheel.currentIndex

        text: modelData
        textFormat: Text.PlainText
        font: Theme.font(current ? 18 : 16, current)
        color: current ? Theme.text : Theme.textTertiary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2) * 0.6
        elide: Text.ElideRight
    }
}
