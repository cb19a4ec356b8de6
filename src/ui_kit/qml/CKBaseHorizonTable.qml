import QtQuick
import Chengyutai.UiKit

// A horizontal list with gaps at its ends and between cells; cells come from the delegate.
ListView {
    id: table

    property real leftGap: Theme.margin
    property real rightGap: Theme.margin
    property real cellGap: 10

    signal didSelectAt(int index)
    // The scroll position along the list and the length on show, as the list moves.
    signal tableDidScroll(real offset, real visibleLength)

    orientation: ListView.Horizontal
    spacing: cellGap
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    header: Item {
        width: (ListView.view as CKBaseHorizonTable).leftGap
        height: 1
    }
    footer: Item {
        width: (ListView.view as CKBaseHorizonTable).rightGap
        height: 1
    }
    onContentXChanged: tableDidScroll(contentX - originX, width)
    Accessible.role: Accessible.List
    Accessible.name: objectName

    // The wheel scrolls sideways here, as a trackpad would.
    WheelHandler {
        acceptedDevices: PointerDevice.Mouse
        onWheel: event => table.flick(event.angleDelta.y * 8, 0)
    }
}
