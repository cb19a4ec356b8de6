import QtQuick
import Chengyutai.UiKit
import Chengyutai.App

// Home, found, the publish button, and me.
Rectangle {
    id: bar

    required property ZRTabBarController controller

    objectName: "tabBar"
    height: Theme.tabBarHeight
    color: Theme.surface

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.separator
    }

    Row {
        anchors.fill: parent

        Repeater {
            model: bar.controller.tabTitles.length + 1

            delegate: Item {
                id: slot

                required property int index
                // The publish button takes the third place.
                readonly property bool isPublish: index === 2
                readonly property int tab: index < 2 ? index : index - 1
                readonly property bool selected: !isPublish && bar.controller.currentTab === tab

                objectName: isPublish ? "tab.publish" : "tab." + tab
                width: bar.width / (bar.controller.tabTitles.length + 1)
                height: bar.height
                Accessible.role: Accessible.Button
                Accessible.name: isPublish ? qsTr("发布") : bar.controller.tabTitles[tab]

                Rectangle {
                    anchors.centerIn: parent
                    width: 48
                    height: 34
                    radius: 17
                    color: publishTap.pressed ? Theme.accentPressed : Theme.accent
                    visible: slot.isPublish

                    Text {
                        anchors.centerIn: parent
                        text: "+"
                        font: Theme.font(26, true)
                        color: Theme.textOnAccent
                    }
                }

                Text {
                    id: label

                    anchors.centerIn: parent
                    visible: !slot.isPublish
                    text: slot.isPublish ? "" : bar.controller.tabTitles[slot.tab]
                    font: Theme.font(15, slot.selected)
                    color: slot.selected ? Theme.accent : Theme.textTertiary
                }

                // Unread news on the "me" tab.
                Rectangle {
                    objectName: slot.isPublish ? "" : "redDot." + slot.tab
                    anchors.left: label.right
                    anchors.bottom: label.top
                    anchors.margins: -2
                    width: 8
                    height: 8
                    radius: 4
                    color: Theme.danger
                    visible: slot.tab === 2 && !slot.isPublish && bar.controller.redDot
                }

                TapHandler {
                    id: publishTap

                    onTapped: slot.isPublish ? bar.controller.publish() : bar.controller.selectTab(slot.tab)
                }
            }
        }
    }
}
