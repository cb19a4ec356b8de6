import QtQuick
import Chengyutai.App

// Home, found, the publish button, and me.
Rectangle {
    id: bar

    required property AppDelegate app
    required property color accent
    required property color hint

    objectName: "tabBar"
    height: 49
    color: "white"

    Rectangle {
        width: parent.width
        height: 1
        color: "#e5e5e5"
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
                    width: 44
                    height: 32
                    radius: 16
                    color: bar.accent
                    visible: slot.isPublish

                    Text {
                        anchors.centerIn: parent
                        text: "+"
                        font.pixelSize: 24
                        font.bold: true
                        color: "white"
                    }
                }

                Text {
                    anchors.centerIn: parent
                    visible: !slot.isPublish
                    text: slot.isPublish ? "" : bar.app.tabTitles[slot.tab]
                    font.pixelSize: 15
                    font.bold: slot.selected
                    color: slot.selected ? bar.accent : bar.hint
                }

                TapHandler {
                    onTapped: slot.isPublish ? bar.app.publish() : bar.app.selectTab(slot.tab)
                }
            }
        }
    }
}
