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

    visible: topicPage.selectedTab === tabIndex

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    GridView {
        id: grid

        objectName: "topicGrid." + tab.tabIndex
        anchors.fill: parent
        clip: true
        model: tab.pages
        cellWidth: tab.cellWidth
        cellHeight: tab.cellHeight
        boundsBehavior: Flickable.DragOverBounds
        onAtYEndChanged: {
            if (atYEnd && count > 0 && tab.pages.canLoadMore && !tab.pages.loadingMore)
                tab.pages.loadMore();
        }

        delegate: Item {
            id: cell

            required property var record
            required property int row
            readonly property TopicLivesGrid owner: GridView.view.parent as TopicLivesGrid

            width: cell.owner.cellWidth
            height: cell.owner.cellHeight

            HotTileView {
                x: cell.row % 2 === 0 ? 0 : 1
                width: parent.width - 1
                height: parent.height - 2
                record: cell.record
                row: cell.row
                onOpened: row => cell.owner.topicPage.open(cell.owner.tabIndex, row)
            }
        }
    }

    PullToRefresh {
        view: grid
        model: tab.pages
        onRefreshRequested: tab.pages.refresh()
    }

    EmptyState {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.margin
        visible: tab.pages.empty
        text: tab.pages.emptyText
        imageName: tab.pages.emptyImage
    }
}
