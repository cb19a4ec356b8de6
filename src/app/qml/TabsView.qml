pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.App
import Chengyutai.GoingLive

// The main screen: one navigation per tab, the bar under them, and the centre button's panel over both.
Item {
    id: tabs

    required property ZRTabBarController controller

    objectName: "tabsView"

    Repeater {
        model: tabs.controller.tabTitles.length

        delegate: NavigationView {
            required property int index

            objectName: "tabView." + index
            width: tabs.width
            height: tabs.height - (tabBar.visible ? tabBar.height : 0)
            visible: tabs.controller.currentTab === index
            // A tab's screens end where the bar begins: what runs on below them (a list's next rows) is neither
            // drawn nor tapped through the bar.
            clip: true
            stack: tabs.controller.stack(index)
        }
    }

    TabBar {
        id: tabBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: tabs.controller.barShown
        controller: tabs.controller
    }

    PublishPhotoOrLiveView {
        model: tabs.controller.chooser
    }
}
