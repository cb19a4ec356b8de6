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

    ListView {
        id: list

        objectName: "settingsList"
        anchors.fill: parent
        bottomMargin: 55
        model: screen.settings ? screen.settings.rows : null
        boundsBehavior: Flickable.StopAtBounds

        delegate: Item {
            id: cell

            required property int index
            required property string title
            required property string detail
            required property bool detailShown
            required property string icon
            required property bool separator
            required property string phone
            required property bool phoneShown
            required property int gap

            objectName: "settingRow" + index
            width: ListView.view.width
            height: gap + 50
            Accessible.role: Accessible.Button
            Accessible.name: title

            Rectangle {
                y: cell.gap
                width: parent.width
                height: 50
                color: tap.pressed ? Theme.surfacePressed : "#ffffff"

                ArtImage {
                    id: iconImage

                    x: cell.icon.length > 0 ? 15 : 5
                    width: cell.icon.length > 0 ? 30 : 0
                    height: 30
                    anchors.verticalCenter: parent.verticalCenter
                    artName: cell.icon
                    visible: cell.icon.length > 0
                }

                Text {
                    id: titleLabel

                    x: iconImage.x + iconImage.width + 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: cell.title
                    textFormat: Text.PlainText
                    font: Theme.font(15)
                    color: "#181716"
                }

                Text {
                    x: iconImage.x + iconImage.width + 70
                    width: Theme.screenWidth / 3
                    anchors.verticalCenter: parent.verticalCenter
                    visible: cell.phoneShown
                    text: cell.phone
                    textFormat: Text.PlainText
                    font: Theme.font(13)
                    color: "#a7a7a6"
                    elide: Text.ElideRight
                }

                Text {
                    anchors.right: arrow.left
                    anchors.rightMargin: 15
                    anchors.left: titleLabel.right
                    anchors.leftMargin: 5
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    visible: cell.detailShown
                    text: cell.detail
                    textFormat: Text.PlainText
                    font: Theme.font(15)
                    color: "#181716"
                    elide: Text.ElideLeft
                }

                ArtImage {
                    id: arrow

                    x: parent.width - 20
                    width: 8
                    height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    artName: "ZRLiveNext"
                    fillMode: Image.PreserveAspectFit
                }

                Rectangle {
                    x: 15
                    y: parent.height - 1
                    width: parent.width - 15
                    height: 0.5
                    color: "#dddddd"
                    visible: cell.separator
                }

                TapHandler {
                    id: tap

                    onTapped: screen.settings.didSelectRow(cell.index)
                }
            }
        }

        footer: Item {
            width: ListView.view.width
            height: screen.settings && screen.settings.logoutShown ? 75 : 0
            visible: height > 0

            Rectangle {
                objectName: "settingsLogout"
                y: 25
                width: parent.width
                height: 50
                color: logoutTap.pressed ? Theme.surfacePressed : "#ffffff"
                Accessible.role: Accessible.Button
                Accessible.name: logoutText.text

                Text {
                    id: logoutText

                    anchors.centerIn: parent
                    text: qsTr("退出登录")
                    font: Theme.font(15)
                    color: "#181716"
                }

                TapHandler {
                    id: logoutTap

                    onTapped: screen.settings.logoutAction()
                }
            }
        }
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
