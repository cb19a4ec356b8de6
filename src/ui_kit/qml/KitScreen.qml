import QtQuick
import Chengyutai.UiKit

// The view of one screen. It binds to its controller, which the navigation view sets; a screen's own view puts its
// content inside, below the navigation bar, and its buttons into `barItems`.
FocusScope {
    id: screen

    property CKBaseViewController controller
    property alias navigationBar: bar
    property alias barItems: bar.trailing
    property alias leadingBarItems: bar.leading
    default property alias content: body.data
    property color backgroundColor: Theme.background
    // A screen without a navigation bar whose layout starts at the window's top, under the status bar, sets this.
    property bool fromWindowTop: false

    objectName: "screen"
    enabled: controller === null || controller.userInteractionEnabled
    Component.onCompleted: {
        if (controller)
            controller.viewLoaded(screen);
    }
    Accessible.name: controller ? controller.title : ""

    Rectangle {
        anchors.fill: parent
        color: screen.backgroundColor
    }

    Item {
        id: body

        anchors.top: bar.visible ? bar.bottom : parent.top
        anchors.topMargin: bar.visible || screen.fromWindowTop || !screen.controller || screen.controller.statusBarHidden ? 0 : Theme.statusBarHeight
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    NavigationBar {
        id: bar

        objectName: "navigationBar"
        width: parent.width
        visible: screen.controller ? !screen.controller.navigationBarHidden : true
        title: screen.controller ? screen.controller.title : ""
        showsBack: screen.controller ? screen.controller.showsBackButton : false
        onBackClicked: screen.controller.back()
    }

    // A drag from the left edge goes back, as on a phone; the mouse can do it too.
    Item {
        width: 16
        height: parent.height
        enabled: screen.controller !== null && screen.controller.showsBackButton && screen.controller.swipeBackEnabled

        DragHandler {
            id: edge

            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: {
                if (!active && edge.centroid.scenePosition.x - edge.centroid.scenePressPosition.x > screen.width / 4)
                    screen.controller.back();
            }
        }
    }
}
