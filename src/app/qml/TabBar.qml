import QtQuick
import Chengyutai.UiKit
import Chengyutai.App

// Home, found, the publish button, and me.
Rectangle {
    id: bar

    required property AppDelegate app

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
            model: bar.app.tabTitles.length + 1

            delegate: Item {
                id: slot

                required property int index
                // The publish button takes the third place.
                readonly property bool isPublish: index === 2
                readonly property int tab: index < 2 ? index : index - 1
                readonly property bool selected: !isPublish && bar.app.currentTab === tab

                objectName: isPublish ? "tab.publish" : "tab." + tab
                width: bar.width / (bar.app.tabTitles.length + 1)
                height: bar.height
                Accessible.role: Accessible.Button
                Accessible.name: isPublish ? qsTr("发布") : bar.app.tabTitles[tab]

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
                    anchors.centerIn: parent
                    visible: !slot.isPublish
                    text: slot.isPublish ? "" : bar.app.tabTitles[slot.tab]
                    font: Theme.font(15, slot.selected)
                    color: slot.selected ? Theme.accent : Theme.textTertiary
                }

                TapHandler {
                    id: publishTap

                    onTapped: slot.isPublish ? bar.app.publish() : bar.app.selectTab(slot.tab)
                }
            }
        }
    }
}
