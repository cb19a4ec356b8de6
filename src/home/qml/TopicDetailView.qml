import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// One topic: with a picture, a header of the picture, its title, its description and the way to its reward page;
// 参与 to go live under it; and its lives in the tabs 最热 and 最新.
KitScreen {
    id: screen

    readonly property ZRLiveTopicDetailViewController topicPage: controller as ZRLiveTopicDetailViewController
    readonly property bool loaded: topicPage !== null && topicPage.loaded
    readonly property bool hasPicture: loaded && topicPage.picture.length > 0
    readonly property bool hasDesc: loaded && topicPage.desc.length > 0
    readonly property bool hasReward: loaded && topicPage.rewardLink.length > 0

    objectName: "topicPage"
    backgroundColor: Theme.surface

    barItems: Text {
        objectName: "joinTopic"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: qsTr("参与")
        font: Theme.font(15, true)
        color: Theme.accent
        visible: screen.loaded && !screen.hasPicture
        rightPadding: 12
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: screen.topicPage.joinTopicAction()
        }
    }

    // The pages scroll under the header and its tabs: the header goes up with the tab's lives until the tabs reach
    // the bar, where they stay. Pulled down, the header comes down with them.
    readonly property real tabsHeight: 44
    // How far below the top the tabs stop: under the bar drawn over the picture, else at the top.
    readonly property real stickAt: hasPicture ? 64 : 0
    readonly property TopicLivesGrid shownTab: topicPage && topicPage.selectedTab === ZRLiveTopicDetailViewController.Newest ? newTab : hotTab
    readonly property real collapsed: Math.min(shownTab.scrolled, topicHeader.height - stickAt)
    // From 0 with the header whole to 1 when the tabs meet the bar.
    readonly property real fade: hasPicture ? Math.max(0, Math.min(1, shownTab.scrolled / (topicHeader.height - 20 - 44))) : 0

    fromWindowTop: hasPicture

    Connections {
        target: screen.topicPage

        // The other tab takes the header where it stands, so that switching moves nothing.
        function onSelectedTabChanged() {
            const newest = screen.topicPage.selectedTab === ZRLiveTopicDetailViewController.Newest;
            const before = newest ? hotTab : newTab;
            (newest ? newTab : hotTab).scrollTo(Math.max(0, Math.min(before.scrolled, topicHeader.height - screen.stickAt)));
        }
    }

    Item {
        anchors.fill: parent
        visible: screen.loaded

        TopicLivesGrid {
            id: hotTab

            anchors.fill: parent
            topicPage: screen.topicPage
            tabIndex: ZRLiveTopicDetailViewController.Hot
            headerSpace: topicHeader.height + screen.tabsHeight
            stickAt: screen.stickAt + screen.tabsHeight
        }

        TopicLivesGrid {
            id: newTab

            anchors.fill: parent
            topicPage: screen.topicPage
            tabIndex: ZRLiveTopicDetailViewController.Newest
            headerSpace: topicHeader.height + screen.tabsHeight
            stickAt: screen.stickAt + screen.tabsHeight
        }

        // Over the pages; it takes no drag, so that a drag on it scrolls the lives beneath.
        Item {
            id: collapsing

            objectName: "topicCollapsing"
            y: -screen.collapsed
            width: parent.width
            height: topicHeader.height + tabs.height

            // Only a topic with a picture has a header; the room under the picture holds the description, and
            // the reward link below it.
            Rectangle {
                id: topicHeader

                objectName: "topicHeader"
                width: parent.width
                height: screen.hasPicture ? picture.height + (screen.hasDesc ? desc.height + 10 : 0) + Math.max(0, (screen.hasDesc ? 40 : 0) - (screen.hasReward ? 0 : 30)) : 0
                visible: screen.hasPicture
                color: "#f5f5f5"

                CachedImage {
                    id: picture

                    width: parent.width
                    height: Math.round(width * 128 / 375)
                    url: screen.hasPicture ? screen.topicPage.picture : ""
                }

                Rectangle {
                    objectName: "topicTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 50
                    width: title.width + 20
                    height: 32
                    radius: 16
                    color: Qt.rgba(1, 1, 1, 0.8)
                    opacity: 1 - 2 * screen.fade

                    Text {
                        id: title

                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, topicHeader.width - 60)
                        text: screen.loaded ? screen.topicPage.topic : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.font(15)
                        color: "#181615"
                    }
                }

                Text {
                    id: desc

                    x: 15.4
                    anchors.top: picture.bottom
                    anchors.topMargin: 10
                    width: parent.width - 30.8
                    visible: screen.hasDesc
                    text: screen.hasDesc ? screen.topicPage.desc : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font(12)
                    color: "#181615"
                }

                Text {
                    objectName: "topicReward"
                    anchors.right: parent.right
                    anchors.rightMargin: 26
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 12
                    height: 17
                    visible: screen.hasReward
                    text: qsTr("查看奖励") + " ›"
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.font(12)
                    color: "#f9753a"
                    Accessible.role: Accessible.Link
                    Accessible.name: qsTr("查看奖励")

                    TapHandler {
                        onTapped: screen.topicPage.topicLinkAction()
                    }
                }
            }

            TopicTabs {
                id: tabs

                anchors.top: topicHeader.bottom
                width: parent.width
                topicPage: screen.topicPage
            }
        }

        // Over the picture: a bar that darkens, with the title coming in, as the header goes up.
        Item {
            objectName: "topicBar"
            width: parent.width
            height: 64
            visible: screen.hasPicture

            Rectangle {
                anchors.fill: parent
                color: "black"
                opacity: screen.fade
            }

            Text {
                objectName: "topicBarTitle"
                x: 72
                y: 20
                width: parent.width - 144
                height: 44
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                opacity: screen.fade
                text: screen.loaded ? screen.topicPage.topic : ""
                textFormat: Text.PlainText
                font: Theme.font(17)
                color: "white"
            }

            Rectangle {
                x: 11
                y: 29
                width: 28
                height: 28
                radius: 14
                color: Qt.rgba(0, 0, 0, 0.5)

                IconButton {
                    objectName: "topicBack"
                    anchors.centerIn: parent
                    width: 68
                    height: 68
                    iconName: "ZRCommonBackWhite"
                    text: qsTr("返回")
                    onClicked: screen.topicPage.back()
                }
            }

            Rectangle {
                x: parent.width - 72
                y: 29
                width: 60
                height: 28
                radius: 14
                color: Qt.rgba(0, 0, 0, 0.5)

                Text {
                    objectName: "topicJoin"
                    anchors.fill: parent
                    anchors.rightMargin: 12
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("参与")
                    font: Theme.font(15)
                    color: "white"
                    Accessible.role: Accessible.Button
                    Accessible.name: text

                    TapHandler {
                        margin: 10
                        onTapped: screen.topicPage.joinTopicAction()
                    }
                }
            }
        }
    }
}
