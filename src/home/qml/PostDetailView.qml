import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// A photo post with its comments, and the bar to write one at the bottom.
KitScreen {
    id: screen

    readonly property ZRDetailViewController detail: controller as ZRDetailViewController

    objectName: "postDetail"
    backgroundColor: Theme.background

    barItems: Text {
        objectName: "deletePost"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: qsTr("删除")
        font: Theme.font(15)
        color: Theme.danger
        visible: screen.detail !== null && screen.detail.ownPost
        rightPadding: 12
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: screen.detail.deletePost()
        }
    }

    ScreenBody {
        anchors.fill: parent
        controller: screen.detail
        view: Qt.resolvedUrl("PostDetailBody.qml")
    }

    PhotoMoreLayer {
        anchors.fill: parent
        z: 3
        menu: screen.detail ? screen.detail.feedActions.moreMenu : null
    }
}
