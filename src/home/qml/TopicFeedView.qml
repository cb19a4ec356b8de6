import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// A topic's lives and replays as feed cards, with 参与 in the bar.
KitScreen {
    id: screen

    readonly property ZRLiveTopicFeedViewController topicLives: controller as ZRLiveTopicFeedViewController

    objectName: "topicLives"
    backgroundColor: Theme.background

    barItems: Text {
        objectName: "joinTopicLives"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: qsTr("参与")
        font: Theme.font(15, true)
        color: Theme.accent
        rightPadding: 12
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: screen.topicLives.joinTopicBTh()
        }
    }

    ScreenBody {
        anchors.fill: parent
        controller: screen.topicLives
        view: Qt.resolvedUrl("TopicFeedList.qml")
    }

    PhotoMoreLayer {
        anchors.fill: parent
        z: 2
        menu: screen.topicLives ? screen.topicLives.feedActions.moreMenu : null
    }
}
