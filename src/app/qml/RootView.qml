pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.App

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

    // The main screen, made afresh for each tab bar. It comes from a file, not an inline component: a loader makes
    // its item in a context of its own, which a bound component refuses. Clearing the source destroys the item at
    // once, before its tab bar goes.
    Loader {
        id: tabsLoader

        readonly property ZRTabBarController controller: root.app.root === AppDelegate.Tabs ? root.app.tabBar : null

        function follow() {
            if (tabsLoader.controller)
                tabsLoader.setSource("TabsView.qml", {
                        "controller": tabsLoader.controller
                    });
            else
                tabsLoader.source = "";
        }

        objectName: "tabsLoader"
        anchors.fill: parent
        onControllerChanged: follow()
        Component.onCompleted: follow()
    }
}
