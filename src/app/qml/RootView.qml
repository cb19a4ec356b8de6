import QtQuick
import Chengyutai.App

// The window's root: the sign-in navigation, or the tab bar with the current tab's root above it.
Rectangle {
    id: root

    required property AppDelegate app

    readonly property color accent: "#f9743a"
    readonly property color background: "#f7f7f7"
    readonly property color hint: "#9f9f9f"

    objectName: root.app.root === AppDelegate.Tabs ? "tabsRoot" : "signInRoot"
    color: background

    Loader {
        id: content

        anchors.fill: parent
        anchors.bottomMargin: tabBar.visible ? tabBar.height : 0
        source: root.app.rootView
        visible: status === Loader.Ready
    }

    // Shown where a root's screen is not built yet.
    Column {
        objectName: "notBuilt"
        anchors.centerIn: content
        spacing: 8
        visible: !content.visible && root.app.root !== AppDelegate.Launching

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.app.root === AppDelegate.Tabs ? root.app.tabTitles[root.app.currentTab] : qsTr("登录")
            font.pixelSize: 19
            font.bold: true
            color: "#3a3a3f"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.app.notBuiltText
            font.pixelSize: 15
            color: root.hint
        }
    }

    TabBar {
        id: tabBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: root.app.root === AppDelegate.Tabs
        app: root.app
        accent: root.accent
        hint: root.hint
    }

    // A passing tip, until the UI kit's tips take over.
    Rectangle {
        objectName: "tip"
        anchors.centerIn: parent
        width: Math.min(tipText.implicitWidth + 32, parent.width - 48)
        height: tipText.implicitHeight + 20
        radius: 6
        color: "#cc000000"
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
            font.pixelSize: 15
            color: "white"
        }
    }
}
