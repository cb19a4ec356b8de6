import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// A topic's lives and replays as feed cards, with 参与 in the bar.
KitScreen {
    id: screen

    readonly property ZRLiveDetailTopicViewController topicLives: controller as ZRLiveDetailTopicViewController

    objectName: "topicLives"
    backgroundColor: Theme.background

    barItems: Text {
        objectName: "joinTopicLives"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: qsTr("参与")
        font: Theme.font(15, true)
        color: Theme.accent
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: screen.topicLives.joinTopicBTh()
        }
    }

    Loader {
        anchors.fill: parent
        active: screen.topicLives !== null

        sourceComponent: CKBasePagedTableView {
            id: list

            objectName: "topicLivesList"
            pages: screen.topicLives.lives

            delegate: FeedCardView {
                width: list.width
                actions: screen.topicLives.feedActions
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

    PhotoMoreLayer {
        anchors.fill: parent
        z: 2
        menu: screen.topicLives ? screen.topicLives.feedActions.moreMenu : null
    }
}
