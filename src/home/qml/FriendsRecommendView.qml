import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// 推荐达人: a tick for every member worth following, and 完成 to follow the ticked ones.
KitScreen {
    id: screen

    readonly property ZRFriendsRecommendViewController recommend: controller as ZRFriendsRecommendViewController

    objectName: "friendsRecommend"

    barItems: Text {
        objectName: "recommendDone"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: qsTr("完成")
        font: Theme.font(15, true)
        color: Theme.accent
        opacity: screen.recommend && screen.recommend.sending ? 0.5 : 1
        rightPadding: 12
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: screen.recommend.btnDoneClick()
        }
    }

    ScreenBody {
        anchors.fill: parent
        controller: screen.recommend
        view: Qt.resolvedUrl("FriendsRecommendList.qml")
    }
}
