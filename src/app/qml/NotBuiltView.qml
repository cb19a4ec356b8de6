import QtQuick
import Chengyutai.UiKit
import Chengyutai.App

// A root screen that is not built yet: its title and the common text.
Rectangle {
    id: view

    property CKBaseViewController controller
    readonly property NotBuiltScreen screen: controller as NotBuiltScreen

    objectName: "notBuiltScreen"
    color: Theme.background
    Accessible.name: controller ? controller.title : ""

    Column {
        anchors.centerIn: parent
        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.controller ? view.controller.title : ""
            textFormat: Text.PlainText
            font: Theme.title
            color: Theme.text
        }

        Text {
            objectName: "notBuilt"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.screen ? view.screen.message : ""
            textFormat: Text.PlainText
            font: Theme.body
            color: Theme.textTertiary
            Accessible.name: text
        }
    }
}
