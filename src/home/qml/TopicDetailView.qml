import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// One topic: its picture and description, 参与 to go live under it, and its lives in the tabs 最热 and 最新.
KitScreen {
    id: screen

    readonly property ZRLiveTopicDetailViewController topicPage: controller as ZRLiveTopicDetailViewController

    objectName: "topicPage"
    backgroundColor: Theme.surface

    barItems: Text {
        objectName: "joinTopic"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: qsTr("参与")
        font: Theme.font(15, true)
        color: Theme.accent
        visible: screen.topicPage && screen.topicPage.loaded
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: screen.topicPage.joinTopicAction()
        }
    }

    Loader {
        anchors.fill: parent
        active: screen.topicPage !== null && screen.topicPage.loaded

        sourceComponent: Item {
            Column {
                id: topicHeader

                width: parent.width

                CachedImage {
                    width: parent.width
                    height: visible ? Math.round(width * 128 / 375) : 0
                    visible: screen.topicPage.picture.length > 0
                    url: screen.topicPage.picture
                }

                Text {
                    x: 15.4
                    width: parent.width - 30.8
                    topPadding: 10
                    bottomPadding: 10
                    visible: text.length > 0
                    text: screen.topicPage.desc
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font(12)
                    color: Theme.textSecondary
                }

                Row {
                    width: parent.width
                    height: 44

                    Repeater {
                        model: [qsTr("最热"), qsTr("最新")]

                        delegate: Item {
                            required property string modelData
                            required property int index

                            readonly property bool selected: screen.topicPage.selectedTab === index

                            objectName: "topicTab." + index
                            width: topicHeader.width / 2
                            height: 44
                            Accessible.role: Accessible.PageTab
                            Accessible.name: modelData

                            Text {
                                anchors.centerIn: parent
                                text: parent.modelData
                                font: Theme.font(15, parent.selected)
                                color: parent.selected ? Theme.text : Theme.textTertiary
                            }

                            Rectangle {
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 40
                                height: 2
                                radius: 1
                                color: Theme.accent
                                visible: parent.selected
                            }

                            TapHandler {
                                onTapped: screen.topicPage.selectedTab = parent.index
                            }
                        }
                    }
                }
            }

            Repeater {
                model: 2

                delegate: Item {
                    required property int index

                    readonly property PagedListModel pages: index === 0 ? screen.topicPage.hotLives : screen.topicPage.newLives

                    anchors.top: topicHeader.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    visible: screen.topicPage.selectedTab === index

                    Rectangle {
                        anchors.fill: parent
                        color: Theme.background
                    }

                    GridView {
                        id: grid

                        objectName: "topicGrid." + parent.index
                        anchors.fill: parent
                        clip: true
                        model: parent.pages
                        cellWidth: width / 2
                        cellHeight: cellWidth + 53 + 2
                        boundsBehavior: Flickable.DragOverBounds
                        onAtYEndChanged: {
                            if (atYEnd && count > 0 && model.canLoadMore && !model.loadingMore)
                                model.loadMore();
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
                                onOpened: row => screen.topicPage.open(screen.topicPage.selectedTab, row)
                            }
                        }
                    }

                    PullToRefresh {
                        view: grid
                        model: parent.pages
                        onRefreshRequested: parent.pages.refresh()
                    }

                    EmptyState {
                        anchors.centerIn: parent
                        width: parent.width - 2 * Theme.margin
                        visible: parent.pages.empty
                        text: parent.pages.emptyText
                        imageName: parent.pages.emptyImage
                    }
                }
            }
        }
    }
}
