import QtQuick
import Chengyutai.UiKit

// A reload hands a list all its rows anew, which sends the list back to its top. This puts it back where the reader
// left it, counted from the start of the list, once the new rows are in; a shorter list stops at its end.
QtObject {
    id: keeper

    required property ItemView view
    required property PagedListModel pages
    property real kept: 0

    function putBack() {
        // Lays the new rows out first, so that the list knows its new length.
        keeper.view.forceLayout();
        keeper.view.contentY = keeper.view.originY + keeper.kept;
        keeper.view.returnToBounds();
    }

    readonly property Timer later: Timer {
        interval: 0
        onTriggered: keeper.putBack()
    }

    readonly property Connections watch: Connections {
        target: keeper.pages

        function onModelAboutToBeReset() {
            keeper.kept = Math.max(0, keeper.view.contentY - keeper.view.originY);
        }

        // The new rows follow the reset in the same turn.
        function onModelReset() {
            if (keeper.kept > 0)
                keeper.later.restart();
        }
    }
}
