import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// 话题: every ranked topic with its live count.
KitScreen {
    id: screen

    readonly property ZRLiveMoreTopicViewController more: controller as ZRLiveMoreTopicViewController

    objectName: "moreTopics"
    backgroundColor: Theme.surface

    Loader {
        anchors.fill: parent
        active: screen.more !== null

        sourceComponent: CKBasePagedTableView {
            id: list

            objectName: "moreTopicsList"
            pages: screen.more.topics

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
                    onTapped: screen.more.pagedTableDidSelectedData(topicRow.row)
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
    }
}
