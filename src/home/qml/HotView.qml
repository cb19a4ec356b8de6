import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The hot page: the banner strip, a title, then two columns of tiles. Pulling down reloads.
Item {
    id: page

    required property ZRLiveHotView hot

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

            Item {
                width: grid.width
                height: grid.hot.hasBanners ? Math.round(grid.width * 157 / 621) : 0
                visible: grid.hot.hasBanners
                clip: true

                ListView {
                    id: strip

                    objectName: "bannerStrip"
                    anchors.fill: parent
                    orientation: ListView.Horizontal
                    snapMode: ListView.SnapOneItem
                    highlightRangeMode: ListView.StrictlyEnforceRange
                    highlightMoveDuration: 400
                    boundsBehavior: Flickable.StopAtBounds
                    model: grid.hot.banner.urls
                    currentIndex: grid.hot.banner.currentIndex
                    onMovementStarted: grid.hot.banner.held = true
                    onMovementEnded: {
                        grid.hot.banner.held = false;
                        grid.hot.banner.currentIndex = currentIndex;
                    }

                    delegate: CoverImage {
                        required property string modelData
                        required property int index

                        objectName: "banner." + index
                        width: strip.width
                        height: strip.height
                        source: modelData
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("横幅 %1").arg(index + 1)

                        TapHandler {
                            onTapped: grid.hot.banner.tap(parent.index)
                        }
                    }
                }

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 6
                    spacing: 5
                    visible: grid.hot.banner.urls.length > 1

                    Repeater {
                        model: grid.hot.banner.urls.length

                        delegate: Rectangle {
                            required property int index

                            width: 6
                            height: 6
                            radius: 3
                            color: index === grid.hot.banner.currentIndex ? "white" : Qt.rgba(1, 1, 1, 0.5)
                        }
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

                    ArtPicture {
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
    }

    Text {
        anchors.centerIn: parent
        visible: grid.hot.tiles.empty
        text: grid.hot.tiles.emptyText
        font: Theme.body
        color: Theme.textTertiary
    }
}
