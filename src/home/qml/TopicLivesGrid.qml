pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// One tab of a topic: its lives in two columns, pulled to refresh and paged in at the foot; a tile opens its live.
Item {
    id: tab

    required property ZRLiveTopicDetailViewController topicPage
    required property int tabIndex
    readonly property PagedListModel pages: tabIndex === ZRLiveTopicDetailViewController.Hot ? topicPage.hotLives : topicPage.newLives

    readonly property real cellWidth: width / 2
    readonly property real cellHeight: cellWidth + 53 + 2
    // Room above the first row for what the screen lays over the lives: its header and tabs.
    property real headerSpace: 0
    // How much of that room stays over the lives once scrolled up.
    property real stickAt: 0
    // How far the lives have scrolled up from their top; below 0 while pulled down.
    readonly property real scrolled: grid.contentY - grid.originY

    // Until the reader moves them, the lives stay at their top, however the header above them grows as its texts
    // are laid out and whatever pages come in.
    property bool keptAtTop: true

    function keepAtTop() {
        if (tab.keptAtTop)
            grid.contentY = grid.originY;
    }

    onHeaderSpaceChanged: keepAtTop()

    // Scrolls so that the lives stand that far up, as far as they can.
    function scrollTo(offset: real) {
        tab.keptAtTop = offset <= 0;
        grid.contentY = grid.originY + Math.max(0, Math.min(offset, grid.contentHeight - grid.height));
    }

    visible: topicPage.selectedTab === tabIndex

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    BoundGridView {
        id: grid

        objectName: "topicGrid." + tab.tabIndex
        anchors.fill: parent
        clip: true
        model: tab.pages
        cellWidth: tab.cellWidth
        cellHeight: tab.cellHeight
        boundsBehavior: Flickable.DragOverBounds
        onMovementStarted: tab.keptAtTop = false
        onOriginYChanged: tab.keepAtTop()
        onContentHeightChanged: tab.keepAtTop()
        // Short lists scroll too, so that the header can always be pushed up to the tabs.
        boundFooter: Item {
            height: Math.max(0, grid.height - tab.stickAt - Math.ceil(grid.count / 2) * tab.cellHeight)
        }
        boundHeader: Item {
            height: tab.headerSpace
        }
        onAtYEndChanged: {
            if (atYEnd && count > 0 && tab.pages.canLoadMore && !tab.pages.loadingMore)
                tab.pages.loadMore();
        }

        delegate: Item {
            id: cell

            required property var record
            required property int row

            width: tab.cellWidth
            height: tab.cellHeight

            HotTileView {
                x: cell.row % 2 === 0 ? 0 : 1
                width: parent.width - 1
                height: parent.height - 2
                record: cell.record
                row: cell.row
                onOpened: row => tab.topicPage.open(tab.tabIndex, row)
            }
        }
    }

    PullToRefresh {
        view: grid
        model: tab.pages
        onRefreshRequested: tab.pages.refresh()
    }

    EmptyState {
        anchors.horizontalCenter: parent.horizontalCenter
        y: tab.headerSpace + (parent.height - tab.headerSpace - height) / 2
        width: parent.width - 2 * Theme.margin
        visible: tab.pages.empty
        text: tab.pages.emptyText
        imageName: tab.pages.emptyImage
    }
}
