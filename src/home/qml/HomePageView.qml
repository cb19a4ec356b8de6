import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// The home tab: 关注 and 热门 over a pager of the followed feed and the hot page.
KitScreen {
    id: screen

    readonly property ZRHomePageController home: controller as ZRHomePageController

    objectName: "homePage"
    backgroundColor: Theme.surface

    Rectangle {
        id: titleBar

        objectName: "homeTitleBar"
        width: parent.width
        height: Theme.navigationBarHeight
        color: Theme.surface
        z: 1

        Row {
            id: buttons

            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            height: Theme.navigationBarHeight
            spacing: 40

            Repeater {
                model: [qsTr("关注"), qsTr("热门")]

                delegate: Item {
                    required property string modelData
                    required property int index

                    readonly property bool selected: screen.home && screen.home.selectedIndex === index

                    objectName: index === 0 ? "followedButton" : "hotButton"
                    width: 50
                    height: buttons.height
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData

                    Text {
                        anchors.centerIn: parent
                        text: parent.modelData
                        font: Theme.font(17, parent.selected)
                        color: parent.selected ? Theme.text : Theme.textTertiary
                    }

                    TapHandler {
                        onTapped: screen.home.selectIndex(parent.index)
                    }
                }
            }
        }

        IconButton {
            objectName: "homeSearch"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: buttons.verticalCenter
            text: qsTr("搜索")
            iconName: "ZRSearchIcon"
            onClicked: screen.home.userSearchBtn()
        }

        // Runs under the button of the page in front, and follows a swipe.
        Rectangle {
            x: buttons.x + pager.position * 90
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            width: 50
            height: 2
            radius: 1
            color: Theme.accent
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.separator
        }
    }

    ListView {
        id: pager

        readonly property real position: width > 0 ? contentX / width : 0

        objectName: "homePager"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 350
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onMovementEnded: screen.home.selectIndex(currentIndex)
        model: 2

        delegate: Loader {
            required property int index

            width: pager.width
            height: pager.height
            active: screen.home !== null
            sourceComponent: index === 0 ? followedPage : hotPage
        }

        Connections {
            target: screen.home

            function onSelectedIndexChanged() {
                pager.currentIndex = screen.home.selectedIndex;
            }

            function onScrollToTop() {
                pager.positionViewAtIndex(screen.home.selectedIndex, ListView.Beginning);
            }
        }
    }

    // The controller arrives after the view is made: start on its page without sliding to it.
    onHomeChanged: {
        if (home) {
            pager.currentIndex = home.selectedIndex;
            pager.positionViewAtIndex(home.selectedIndex, ListView.Beginning);
        }
    }

    Component {
        id: followedPage

        CKBasePagedTableView {
            id: feed

            objectName: "followedList"
            pages: screen.home.followed

            delegate: FeedCardView {
                width: feed.width
                actions: screen.home.feedActions
            }

            Connections {
                target: screen.home

                function onScrollToTop() {
                    feed.positionViewAtBeginning();
                }
            }
        }
    }

    PhotoMoreLayer {
        anchors.fill: parent
        z: 2
        menu: screen.home ? screen.home.feedActions.moreMenu : null
    }

    Component {
        id: hotPage

        HotView {
            objectName: "hotPage"
            hot: screen.home.hotView
        }
    }
}
