pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The found tab: the member search's bar, then the header of topics and talents over the newest lives, three to a row.
KitScreen {
    id: screen

    readonly property ZRLiveFoundViewController found: controller as ZRLiveFoundViewController

    objectName: "foundPage"
    backgroundColor: Theme.surface

    UserSearchPane {
        anchors.fill: parent
        search: screen.found.userSearch
        barHeight: Theme.navigationBarHeight
        barName: "foundSearch"

        origin: Item {
            anchors.fill: parent

            Rectangle {
                anchors.fill: parent
                color: Theme.background
            }

            GridView {
                id: grid

                objectName: "foundGrid"
                anchors.fill: parent
                clip: true
                model: screen.found.lives
                cellWidth: width / 3
                cellHeight: cellWidth
                cacheBuffer: cellHeight * 3
                boundsBehavior: Flickable.DragOverBounds
                onAtYEndChanged: {
                    if (atYEnd && count > 0 && screen.found.lives.canLoadMore && !screen.found.lives.loadingMore)
                        screen.found.lives.loadMore();
                }

                header: FoundHeaderView {
                    width: grid.width
                    found: screen.found
                    // Topics that arrive after the lives grow the header above them; a grid at its top shows them.
                    onHeightChanged: {
                        if (!grid.moving && grid.contentY < grid.originY + 400)
                            grid.positionViewAtBeginning();
                    }
                }

                delegate: Item {
                    id: cover

                    required property var record
                    required property int row

                    objectName: "foundLive." + row
                    width: (GridView.view as GridView).cellWidth
                    height: (GridView.view as GridView).cellHeight
                    Accessible.role: Accessible.Button
                    Accessible.name: record.name

                    CachedImage {
                        anchors.fill: parent
                        anchors.margins: 0.75
                        url: cover.record.cover

                        Text {
                            x: 5
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 4
                            width: parent.width - 10
                            text: cover.record.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.font(12, true)
                            color: "white"
                            style: Text.Raised
                            styleColor: Qt.rgba(48 / 255, 18 / 255, 0, 0.6)
                        }
                    }

                    TapHandler {
                        onTapped: screen.found.open(parent.row)
                    }
                }
            }

            PullToRefresh {
                view: grid
                model: screen.found.lives
                onRefreshRequested: screen.found.refresh()
            }
        }
    }
}
