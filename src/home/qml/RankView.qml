import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// A hot list as feed cards under the banners and 热门推荐.
CKBasePagedTableView {
    id: list

    required property ZRRankView rank

    objectName: "rankView"
    pages: rank.lives

    header: Rectangle {
        id: rankHeader

        readonly property RankView rankList: ListView.view as RankView

        width: rankList.width
        visible: rankList.rank.bannerCovers.length > 0
        height: visible ? headerColumn.implicitHeight : 0
        color: Theme.surface

        Column {
            id: headerColumn

            width: rankHeader.rankList.width

            BannerView {
                id: banners

                objectName: "rankBanners"
                width: rankHeader.rankList.width
                height: Math.round(rankHeader.rankList.width * 314 / 1242)
                cornerRadius: 0
                urls: rankHeader.rankList.rank.bannerCovers
                strip.autoScroll: true
                strip.autoTime: 5

                Connections {
                    target: banners.strip

                    function onClickImgAtIndex(index) {
                        rankHeader.rankList.rank.clickImgAtIndex(index);
                    }
                }
            }

            Row {
                x: 15
                height: 42
                spacing: 6

                ArtImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    artName: "ZRHotFire"
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("热门推荐")
                    font: Theme.font(15)
                    color: Theme.text
                }
            }
        }
    }

    delegate: FeedCardView {
        width: ListView.view.width
        actions: (ListView.view as RankView).rank.feedActions
    }

    EmptyState {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.margin
        visible: list.pages.empty
        text: list.pages.emptyText
        imageName: list.pages.emptyImage
    }

    KeepsPlace {
        view: list
        pages: list.rank.lives
    }
}
