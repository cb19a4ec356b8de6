import QtQuick
import Chengyutai.UiKit
import Chengyutai.App

// The window's content: the sign-in navigation, or the tab bar with one navigation per tab; the tip. Esc and the
// mouse's back button go back.
Rectangle {
    id: root

    required property AppDelegate app

    objectName: root.app.root === AppDelegate.Tabs ? "tabsRoot" : "signInRoot"
    color: Theme.background

    Loader {
        objectName: "signInLoader"
        anchors.fill: parent
        active: root.app.root === AppDelegate.SignIn

        sourceComponent: StackMirror {
            stack: root.app.signInStack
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

                delegate: StackMirror {
                    required property int index

                    objectName: "tabView." + index
                    width: tabs.width
                    height: tabs.height - tabBar.height
                    visible: tabs.controller.currentTab === index
                    stack: tabs.controller.stack(index)
                }
            }

            TabBar {
                id: tabBar

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                controller: tabs.controller
            }
        }
    }

    // What is presented over the base (pickers, the photo library), and the alerts, sheets and wheels.
    PresentationHost {
        anchors.fill: parent
    }

    PromptLayer {
        anchors.fill: parent
    }

    // A passing tip.
    Rectangle {
        objectName: "tip"
        anchors.centerIn: parent
        width: Math.min(tipText.implicitWidth + 2 * Theme.margin, parent.width - 48)
        height: tipText.implicitHeight + 20
        radius: Theme.radius
        color: Theme.toast
        visible: root.app.tip.length > 0
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.app.tip

        Text {
            id: tipText

            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.width - 80)
            text: root.app.tip
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.body
            color: Theme.textOnAccent
        }
    }

    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: root.app.back()
    }

    Shortcut {
        sequences: [StandardKey.Cancel, "Esc", "Back"]
        onActivated: root.app.back()
    }
}
