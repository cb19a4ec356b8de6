pragma ComponentBehavior: Bound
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
            model: bar.controller.slotCount

            delegate: Item {
                id: slot

                required property int index
                readonly property int tab: bar.controller.tabAt(slot.index)
                readonly property bool isPublish: slot.tab < 0
                readonly property bool selected: !slot.isPublish && bar.controller.currentTab === slot.tab

                objectName: slot.isPublish ? "tab.publish" : "tab." + slot.tab
                width: bar.width / bar.controller.slotCount
                height: bar.height
                Accessible.role: Accessible.Button
                Accessible.name: slot.isPublish ? qsTr("发布") : bar.controller.tabTitles[slot.tab]

                Rectangle {
                    anchors.centerIn: parent
                    width: 48
                    height: 34
                    radius: 17
                    color: publishTap.pressed ? Theme.accentPressed : Theme.accent
                    visible: slot.isPublish

                    ArtImage {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        artName: "ZRTabPublish"
                    }
                }

                ArtImage {
                    id: icon

                    objectName: slot.isPublish ? "" : "tabIcon." + slot.tab
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    anchors.topMargin: 6
                    width: 24
                    height: 24
                    visible: !slot.isPublish
                    artName: bar.controller.iconOf(slot.tab, slot.selected)
                }

                Text {
                    id: label

                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: icon.bottom
                    anchors.topMargin: 2
                    visible: !slot.isPublish
                    text: slot.isPublish ? "" : bar.controller.tabTitles[slot.tab]
                    font: Theme.font(11, slot.selected)
                    color: slot.selected ? Theme.accent : Theme.textTertiary
                }

                // Unread news on the "me" tab.
                Rectangle {
                    objectName: slot.isPublish ? "" : "redDot." + slot.tab
                    anchors.left: icon.right
                    anchors.top: icon.top
                    anchors.leftMargin: -4
                    width: 8
                    height: 8
                    radius: 4
                    color: Theme.danger
                    visible: slot.tab === bar.controller.redDotTab && bar.controller.redDot
                }

                TapHandler {
                    id: publishTap

                    onTapped: slot.isPublish ? bar.controller.publish() : bar.controller.selectTab(slot.tab)
                }
            }
        }
    }
}
