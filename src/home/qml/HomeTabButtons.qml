pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// 关注 and 热门 over the home tab's pages: the page in front is marked, a tap brings a page in front.
Row {
    id: tabs

    required property ZRHomePageController home

    spacing: 40

    Repeater {
        model: [qsTr("关注"), qsTr("热门")]

        delegate: Item {
            id: tab

            required property string modelData
            required property int index
            readonly property bool selected: tabs.home && tabs.home.selectedIndex === index

            objectName: index === 0 ? "followedButton" : "hotButton"
            width: 50
            height: tabs.height
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData

            Text {
                anchors.centerIn: parent
                text: tab.modelData
                font: Theme.font(17, tab.selected)
                color: tab.selected ? Theme.text : Theme.textTertiary
            }

            TapHandler {
                onTapped: tabs.home.selectIndex(tab.index)
            }
        }
    }
}
