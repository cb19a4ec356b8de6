import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// 最热 and 最新 over a topic's lives: the tab in front is marked, a tap brings a tab in front.
Row {
    id: tabs

    required property ZRLiveTopicDetailViewController topicPage

    height: 44

    Repeater {
        model: [qsTr("最热"), qsTr("最新")]

        delegate: Item {
            id: tab

            required property string modelData
            required property int index
            readonly property TopicTabs tabs: parent as TopicTabs
            readonly property bool selected: tabs.topicPage.selectedTab === index

            objectName: "topicTab." + index
            width: tabs.width / 2
            height: tabs.height
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData

            Text {
                anchors.centerIn: parent
                text: tab.modelData
                font: Theme.font(15, tab.selected)
                color: tab.selected ? Theme.text : Theme.textTertiary
            }

            Rectangle {
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 2
                radius: 1
                color: Theme.accent
                visible: tab.selected
            }

            TapHandler {
                onTapped: tab.tabs.topicPage.selectedTab = tab.index
            }
        }
    }
}
