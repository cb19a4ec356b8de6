import QtQuick
import Chengyutai.UiKit
import Chengyutai.App
import Chengyutai.GoingLive

// The window's base: the sign-in navigation, or the tab bar with one navigation per tab.
Rectangle {
    id: root

    required property AppDelegate app

    objectName: root.app.root === AppDelegate.Tabs ? "tabsRoot" : "signInRoot"
    color: Theme.background

    // A new sign-in stack gets a view of its own.
    Repeater {
        model: root.app.root === AppDelegate.SignIn && root.app.signInStack ? [root.app.signInStack] : []

        delegate: NavigationView {
            required property NavigationStack modelData

            objectName: "signInView"
            width: root.width
            height: root.height
            stack: modelData
        }
    }

    Repeater {
        model: root.app.root === AppDelegate.Advertisement && root.app.advertisementStack ? [root.app.advertisementStack] : []

        delegate: NavigationView {
            required property NavigationStack modelData

            objectName: "advertisementView"
            width: root.width
            height: root.height
            stack: modelData
        }
    }

    Loader {
        objectName: "tabsLoader"
        anchors.fill: parent
        active: root.app.root === AppDelegate.Tabs && root.app.tabBar !== null

        sourceComponent: Item {
            id: tabs

            readonly property ZRTabBarController controller: root.app.tabBar

            Repeater {
                model: tabs.controller.tabTitles.length

                delegate: NavigationView {
                    required property int index

                    objectName: "tabView." + index
                    width: tabs.width
                    height: tabs.height - (tabBar.visible ? tabBar.height : 0)
                    visible: tabs.controller.currentTab === index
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
    }
}
