pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// The more menu of one's own post over a dimmed screen: its panel slides up from the bottom.
Item {
    id: sheet

    required property ZRPhotoMoreView menu

    objectName: "photoMoreMenu"

    Rectangle {
        objectName: "photoMoreDim"
        anchors.fill: parent
        // At once: only the panel slides.
        color: "black"
        opacity: 0.3
    }

    // A tap above the panel closes the menu. The panel's rows lie outside it, so that a tap on a row reaches the
    // row alone and nothing is left holding a touch of a sheet that the row has closed.
    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: panel.top

        TapHandler {
            onTapped: sheet.menu.dismiss()
        }
    }

    Rectangle {
        id: panel

        property bool shown: false

        width: parent.width
        height: sheet.menu.panelHeight
        y: shown ? sheet.height - height : sheet.height
        color: Theme.surface

        Behavior on y  {
            NumberAnimation {
                duration: 300
                easing.type: Easing.OutCubic
            }
        }

        Component.onCompleted: shown = true

        Column {
            width: parent.width

            Repeater {
                model: sheet.menu.items

                delegate: Item {
                    id: item

                    required property string modelData
                    required property int index
                    readonly property bool isCancel: index === sheet.menu.items.length - 1

                    objectName: "photoMoreItem." + index
                    width: parent.width
                    height: 60
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData

                    Text {
                        anchors.centerIn: parent
                        text: item.modelData
                        font: Theme.font(16)
                        color: item.isCancel ? Theme.accent : Theme.text
                    }

                    Rectangle {
                        x: 20
                        width: parent.width - 40
                        height: 0.5
                        anchors.bottom: parent.bottom
                        color: Theme.separator
                        visible: !item.isCancel
                    }

                    TapHandler {
                        onTapped: sheet.menu.btnMoreClick(item.index)
                    }
                }
            }
        }
    }
}
