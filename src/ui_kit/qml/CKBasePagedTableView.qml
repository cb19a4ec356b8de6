import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// The one paged list: pull down to refresh, reach the end to load more, and a picture when there is nothing.
// Rows come from a PagedListModel; the delegate declares `required property var record` and
// `required property int row`, the model's two roles (PagedListModel.h lists them). A bound file gives its header and
// footer as `boundHeader` and `boundFooter` (BoundListView says why).
BoundListView {
    id: list

    required property PagedListModel pages
    // A screen that lays out its own picture for an empty list turns the list's off.
    property bool showsEmptyState: true
    readonly property real pullDistance: Math.max(0, -contentY + originY)
    readonly property real refreshThreshold: 64

    model: pages
    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    // Up and down only: a row wider than the list, or a slanting drag, never moves the list sideways.
    flickableDirection: Flickable.VerticalFlick
    reuseItems: true
    cacheBuffer: 400
    Accessible.role: Accessible.List
    Accessible.name: objectName
    onDragEnded: {
        if (pages.canRefresh && pullDistance > refreshThreshold && !pages.refreshing)
            pages.refresh();
    }
    onAtYEndChanged: loadMoreWhenAtEnd()
    // Rows too few to fill the list leave it at its end from the start.
    onCountChanged: {
        if (count > 0 && contentHeight < height)
            afterLayout.restart();
    }

    // Asks again once the rows have been laid out.
    Timer {
        id: afterLayout

        interval: 0
        onTriggered: list.loadMoreWhenAtEnd()
    }

    function loadMoreWhenAtEnd() {
        if (atYEnd && count > 0 && pages.canLoadMore && !pages.loadingMore)
            pages.loadMore();
    }

    // Drawn above the first row while pulling and while refreshing.
    Item {
        id: refreshHeader

        parent: list
        width: list.width
        height: list.refreshThreshold
        y: list.pages.refreshing ? 0 : list.pullDistance - height
        visible: list.pages.canRefresh && (list.pages.refreshing || list.pullDistance > 4)
        z: 2

        Row {
            anchors.centerIn: parent
            spacing: 8

            BaseRotateLoadingView {
                width: 22
                height: 22
                anchors.verticalCenter: parent.verticalCenter
                // Turning only while it shows: a spinner that runs out of sight still redraws the window every
                // frame.
                running: refreshHeader.visible
                rotation: list.pages.refreshing ? 0 : list.pullDistance * 4
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: list.pages.refreshing ? qsTr("正在刷新…") : (list.pullDistance > list.refreshThreshold ? qsTr("松开刷新") : qsTr("下拉刷新"))
                font: Theme.caption
                color: Theme.textSecondary
            }
        }
    }

    // The paging footer, unless the file gives a footer of its own.
    plainFooter: pagingFooter

    // Loading more, the end of the list, and the empty picture under a header.
    Component {
        id: pagingFooter

        Item {
            id: footer

            readonly property CKBasePagedTableView rows: ListView.view as CKBasePagedTableView
            // Under a header, the picture for an empty list follows the header instead of lying over it.
            readonly property bool holdsEmpty: rows.showsEmptyState && rows.pages.empty && rows.headerItem !== null

            width: rows.width
            // In the middle of what a short header leaves, or just under a tall one.
            height: holdsEmpty ? Math.max(emptyUnderHeader.height + 64, rows.height - rows.headerItem.height) : (rows.pages.canLoadMore || rows.pages.loadingMore ? 48 : (rows.count > 0 ? 40 : 0))

            EmptyState {
                id: emptyUnderHeader

                objectName: "emptyState"
                x: Theme.margin
                anchors.verticalCenter: parent.verticalCenter
                width: footer.rows.width - 2 * Theme.margin
                visible: footer.holdsEmpty
                text: footer.rows.pages.emptyText
                imageName: footer.rows.pages.emptyImage
            }

            Row {
                anchors.centerIn: parent
                spacing: 8
                visible: footer.rows.pages.loadingMore || footer.rows.pages.canLoadMore

                BaseRotateLoadingView {
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    running: footer.rows.pages.loadingMore
                    visible: true
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("正在加载…")
                    font: Theme.caption
                    color: Theme.textSecondary
                }
            }

            Text {
                anchors.centerIn: parent
                visible: !footer.rows.pages.canLoadMore && !footer.rows.pages.loadingMore && footer.rows.count > 0
                text: qsTr("没有更多了")
                font: Theme.caption
                color: Theme.textTertiary
            }
        }
    }

    EmptyState {
        objectName: "emptyState"
        parent: list
        anchors.centerIn: parent
        width: list.width - 2 * Theme.margin
        visible: list.showsEmptyState && list.pages.empty && list.headerItem === null
        text: list.pages.emptyText
        imageName: list.pages.emptyImage
    }

    ScrollIndicator.vertical: ScrollIndicator {
    }
}
