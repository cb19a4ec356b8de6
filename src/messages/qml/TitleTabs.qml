pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit

// Two titles in the navigation bar that choose a page: the chosen one is drawn in full colour over an underline,
// and either may carry a red dot.
Row {
    id: tabs

    required property var titles
    required property var tags
    required property int current
    property var dots: [false, false]
    property var names: ["", ""]

    signal chosen(int tag)

    spacing: 15

    Repeater {
        model: tabs.titles.length

        delegate: Item {
            id: tab

            required property int index
            readonly property bool selected: tabs.current === index

            objectName: tabs.names[index]
            width: 80
            height: tabs.height
            Accessible.role: Accessible.PageTab
            Accessible.name: tabs.titles[index]

            Text {
                id: label

                anchors.centerIn: parent
                text: tabs.titles[tab.index]
                font: Theme.font(17, tab.selected)
                color: tab.selected ? Theme.text : Theme.textTertiary
            }

            Rectangle {
                objectName: tabs.names[tab.index] + ".dot"
                anchors.left: label.right
                anchors.leftMargin: 2
                anchors.top: label.top
                width: 8
                height: 8
                radius: 4
                color: Theme.danger
                visible: tabs.dots[tab.index] === true
            }

            Rectangle {
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 2
                radius: 1
                color: Theme.accentWarm
                visible: tab.selected
            }

            TapHandler {
                onTapped: tabs.chosen(tabs.tags[tab.index])
            }
        }
    }
}
