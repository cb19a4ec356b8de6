import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The hot page: the banner strip, a title, then two columns of tiles. Pulling down reloads.
Item {
    id: page

    required property ZRLiveHotView hot

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    GridView {
        id: grid

        readonly property ZRLiveHotView hot: page.hot

        objectName: "hotGrid"
        anchors.fill: parent
        clip: true
        model: hot.tiles
        cellWidth: width / 2
        cellHeight: cellWidth + 53 + 2
        cacheBuffer: cellHeight * 2
        boundsBehavior: Flickable.DragOverBounds
        Accessible.name: qsTr("热门")

        header: Column {
            id: hotHeader

            readonly property GridView tiles: GridView.view as GridView
            readonly property ZRLiveHotView hot: (tiles.parent as HotView).hot

            objectName: "hotHeader"
            width: tiles.width

            // Banners that arrive after the tiles grow the header above them; a grid at its top shows them.
            onHeightChanged: {
                if (!tiles.moving && tiles.contentY < tiles.originY + 200)
                    tiles.positionViewAtBeginning();
            }

            BannerView {
                id: banners

                objectName: "hotBanners"
                width: hotHeader.width
                height: visible ? Math.round(hotHeader.width * 157 / 621) : 0
                visible: hotHeader.hot.bannerCovers.length > 0
                cornerRadius: 0
                urls: hotHeader.hot.bannerCovers
                strip.autoScroll: true
                strip.autoTime: 5

                Connections {
                    target: banners.strip

                    function onClickImgAtIndex(index) {
                        hotHeader.hot.clickImgAtIndex(index);
                    }
                }
            }

            Item {
                width: hotHeader.width
                height: 42

                Row {
                    x: 15
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    ArtImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 16
                        artName: "ZRHotFire"
                    }

                    Text {
                        text: qsTr("热门推荐")
                        font: Theme.font(15, true)
                        color: Theme.text
                    }
                }
            }
        }

        delegate: Item {
            id: tile

            required property var record
            required property int row
            readonly property GridView tiles: GridView.view as GridView

            width: tiles.cellWidth
            height: tiles.cellHeight

            HotTileView {
                x: row % 2 === 0 ? 0 : 1
                width: parent.width - 1
                height: parent.height - 2
                record: tile.record
                row: tile.row
                onOpened: row => (tile.tiles.parent as HotView).hot.open(row)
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
