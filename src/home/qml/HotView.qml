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
            width: grid.width

            // Banners that arrive after the tiles grow the header above them; a grid at its top shows them.
            onHeightChanged: {
                if (!grid.moving && grid.contentY < grid.originY + 200)
                    grid.positionViewAtBeginning();
            }

            BannerView {
                id: banners

                objectName: "hotBanners"
                width: grid.width
                height: visible ? Math.round(grid.width * 157 / 621) : 0
                visible: grid.hot.bannerCovers.length > 0
                cornerRadius: 0
                urls: grid.hot.bannerCovers
                strip.autoScroll: true
                strip.autoTime: 5

                Connections {
                    target: banners.strip

                    function onClickImgAtIndex(index) {
                        grid.hot.clickImgAtIndex(index);
                    }
                }
            }

            Item {
                width: grid.width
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
            required property var record
            required property int row

            width: grid.cellWidth
            height: grid.cellHeight

            HotTileView {
                x: row % 2 === 0 ? 0 : 1
                width: parent.width - 1
                height: parent.height - 2
                record: parent.record
                row: parent.row
                onOpened: row => grid.hot.open(row)
            }
        }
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
