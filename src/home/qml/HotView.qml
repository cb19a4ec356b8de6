pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The hot page: the banner strip, then two columns of tiles. Pulling down reloads.
Item {
    id: page

    required property ZRLiveHotView hot
    // A tile is told (W - 1) / 2 by (W - 1) / 2 + 53 and laid out a whole point wide, with its height scaled to
    // match: 187 x 240 on a 375-point screen.
    readonly property real reportedWidth: (width + 1 - 2) / 2
    readonly property real tileWidth: Math.floor((width + 1 - 2) / 2)
    readonly property real tileHeight: Math.floor(tileWidth * (reportedWidth + 53) / reportedWidth)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // Half a point wider than the page on each side, so that the two columns meet in the middle with a 2-point gap
    // and no gap at the edges.
    BoundGridView {
        id: grid

        readonly property ZRLiveHotView hot: page.hot

        objectName: "hotGrid"
        x: -0.5
        width: page.width + 1
        height: page.height
        clip: true
        model: hot.tiles
        cellWidth: width / 2
        cellHeight: page.tileHeight + 2
        // A 2-point inset below the last row; the header holds the one above the first.
        bottomMargin: 2
        cacheBuffer: cellHeight * 2
        boundsBehavior: Flickable.DragOverBounds
        Accessible.name: qsTr("热门")

        boundHeader: Column {
            id: hotHeader

            objectName: "hotHeader"

            // Set once the header is made: the grid is still making it while it first takes its height.
            property bool made: false

            Component.onCompleted: made = true
            // Banners that arrive after the tiles grow the header above them; a grid at its top shows them.
            onHeightChanged: {
                if (made && !grid.moving && grid.contentY < grid.originY + 200)
                    grid.positionViewAtBeginning();
            }

            // As high as the screen's width by 157 / 621, unrounded: 94.8 points on a 375-point screen.
            BannerView {
                id: banners

                objectName: "hotBanners"
                width: hotHeader.width
                height: visible ? (grid.width - 1) * 157 / 621 : 0
                visible: page.hot.bannerCovers.length > 0
                cornerRadius: 0
                urls: page.hot.bannerCovers
                strip.autoScroll: true
                strip.autoTime: 5

                Connections {
                    target: banners.strip

                    function onClickImgAtIndex(index) {
                        page.hot.clickImgAtIndex(index);
                    }
                }
            }

            Item {
                width: hotHeader.width
                height: 2
            }
        }

        delegate: Item {
            id: tile

            required property var record
            required property int row

            width: grid.cellWidth
            height: grid.cellHeight

            HotTileView {
                x: tile.row % 2 === 0 ? 0 : tile.width - width
                width: page.tileWidth
                height: page.tileHeight
                record: tile.record
                row: tile.row
                onOpened: row => page.hot.open(row)
            }
        }
    }

    KeepsPlace {
        view: grid
        pages: grid.hot.tiles
    }

    PullToRefresh {
        view: grid
        model: grid.hot.tiles
        onRefreshRequested: grid.hot.tiles.refresh()
    }

    EmptyState {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.margin
        visible: grid.hot.tiles.empty
        text: grid.hot.tiles.emptyText
        imageName: grid.hot.tiles.emptyImage
    }
}
