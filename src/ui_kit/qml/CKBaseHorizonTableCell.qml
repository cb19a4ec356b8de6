import QtQuick
import Chengyutai.UiKit

// A cell of the horizontal list: content goes into `mainView`; a tap selects the cell's row.
Item {
    id: cell

    required property int index
    default property alias mainView: main.data

    objectName: "horizonCell" + index
    Accessible.role: Accessible.ListItem
    Accessible.name: objectName

    Item {
        id: main

        anchors.fill: parent
    }

    TapHandler {
        onTapped: (cell.ListView.view as CKBaseHorizonTable).didSelectAt(cell.index)
    }
}
