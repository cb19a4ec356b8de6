import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The user search under its bar: members worth following while nothing is typed, then hints, then the members
// found, with "未搜索到相关用户" or the network's tip over the list when it holds nobody.
SearchPane {
    id: pane

    required property UserSearch search

    box: search.searchView

    defaultArea: ZRSearchInterestedTableView {
        anchors.fill: parent
        search: pane.search
        onDragBegan: pane.field.focus = false
    }

    results: ZRUserSearchTable {
        anchors.fill: parent
        search: pane.search
        onMovementStarted: pane.field.focus = false
    }
}
