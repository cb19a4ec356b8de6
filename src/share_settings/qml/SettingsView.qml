import QtQuick
import Chengyutai.UiKit
import Chengyutai.ShareSettings

// 设置: rows of 50 points in sections with gaps between them, 退出登录 under them while signed in, and the version
// at the bottom.
KitScreen {
    id: screen

    readonly property ZRSettingViewController settings: controller as ZRSettingViewController

    objectName: "settings"
    backgroundColor: Theme.background

    Text {
        y: parent.height - 55 + 30
        width: parent.width
        height: 15
        horizontalAlignment: Text.AlignHCenter
        text: screen.settings ? screen.settings.versionText : ""
        font: Theme.font(12)
        color: "#888888"
    }

    SettingsList {
        objectName: "settingsList"
        anchors.fill: parent
        bottomMargin: 55
        settings: screen.settings
    }

    BaseRotateLoadingView {
        anchors.centerIn: parent
        width: 70
        height: 70
        rotateMode: 1
        running: screen.settings !== null && screen.settings.indicatorShown
    }

    // While the microblog account is being unbound the screen is dimmed and takes no taps.
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.6
        visible: screen.settings !== null && screen.settings.unbinding

        TapHandler {
        }

        BaseRotateLoadingView {
            x: parent.width / 2 - width / 2
            y: parent.height / 2 - 50 - height / 2
            indicatorColor: "white"
            rotateMode: 1
            running: parent.visible
        }
    }

    // 清理完成, for a moment.
    Rectangle {
        objectName: "settingsCleared"
        anchors.centerIn: parent
        width: 120
        height: 100
        radius: 8
        color: Theme.toast
        visible: screen.settings !== null && screen.settings.clearedTipShown

        ArtImage {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 18
            width: 36
            height: 36
            artName: "ZRSettingClearCacheDone"
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 64
            text: qsTr("清理完成")
            font: Theme.font(14)
            color: "white"
        }
    }
}
