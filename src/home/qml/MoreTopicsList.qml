pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// Every ranked topic, a row each with its live count.
CKBasePagedTableView {
    id: list

    required property CKBaseViewController controller
    readonly property ZRLiveMoreTopicViewController more: controller as ZRLiveMoreTopicViewController

    objectName: "moreTopicsList"
    pages: list.more.topics

    delegate: Rectangle {
        id: topicRow

        required property var record
        required property int row

        objectName: "topicRow." + row
        width: list.width
        height: 49
        color: Theme.surface
        Accessible.role: Accessible.Button
        Accessible.name: record.topic

        Text {
            x: 15
            width: topicRow.width - 100
            anchors.verticalCenter: parent.verticalCenter
            text: topicRow.record.topic
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.font(15)
            color: Theme.text
        }

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            text: topicRow.record.lives
            textFormat: Text.PlainText
            font: Theme.font(13)
            color: Theme.textTertiary
        }

        Rectangle {
            width: parent.width
            height: 1
            anchors.bottom: parent.bottom
            color: Theme.separator
        }

        TapHandler {
            onTapped: list.more.pagedTableDidSelectedData(topicRow.row)
        }
    }

    EmptyState {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.margin
        visible: list.pages.empty
        text: list.pages.emptyText
        imageName: list.pages.emptyImage
    }
}
