import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// 话题: every ranked topic with its live count.
KitScreen {
    id: screen

    readonly property ZRLiveMoreTopicViewController more: controller as ZRLiveMoreTopicViewController

    objectName: "moreTopics"
    backgroundColor: Theme.surface

    ScreenBody {
        anchors.fill: parent
        controller: screen.more
        view: Qt.resolvedUrl("MoreTopicsList.qml")
    }
}
