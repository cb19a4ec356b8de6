import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// 私信: the row of conversations with members one does not follow, then the followed ones; a banner above them
// while the network is gone.
KitScreen {
    id: screen

    readonly property ZRLiveChatViewController list: controller as ZRLiveChatViewController

    objectName: "privateMessages"

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Column {
        y: banner.y + banner.height
        width: parent.width

        Behavior on y  {
            NumberAnimation {
                duration: 300
            }
        }

        Item {
            width: parent.width
            height: 70

            Rectangle {
                objectName: "notFollowedRow"
                width: parent.width
                height: 60
                color: headerTap.pressed ? Theme.surfacePressed : Theme.surface
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("未关注人私信")

                Text {
                    x: 15
                    width: 100
                    height: parent.height
                    text: qsTr("未关注人私信")
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.font(15)
                    color: Theme.text
                }

                Rectangle {
                    objectName: "notFollowedBadge"
                    x: parent.width - 40 - width
                    anchors.verticalCenter: parent.verticalCenter
                    width: screen.list ? screen.list.badgeWidth : 18
                    height: 18
                    radius: 9
                    color: Theme.danger
                    visible: screen.list ? screen.list.badgeText.length > 0 : false

                    Text {
                        anchors.centerIn: parent
                        text: screen.list ? screen.list.badgeText : ""
                        font: Theme.font(12)
                        color: Theme.textOnAccent
                    }
                }

                ArtImage {
                    x: parent.width - 34
                    y: 20
                    width: 18
                    height: 18
                    artName: "ZRLiveNext"
                }

                TapHandler {
                    id: headerTap

                    onTapped: screen.list.noattention()
                }
            }
        }

        ListView {
            objectName: "privateMessageList"
            width: parent.width
            height: screen.height - 70
            model: screen.list ? screen.list.rows : null
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            delegate: ZRLiveChatTableViewCell {
                lastRowHidesLine: true
            }
        }
    }

    Rectangle {
        id: banner

        objectName: "networkBanner"
        width: parent.width
        height: 45
        y: screen.list && screen.list.networkBannerShown ? 0 : -45
        color: "#ffe1d3"
        visible: y > -45
        Accessible.role: Accessible.AlertMessage
        Accessible.name: bannerText.text

        Behavior on y  {
            NumberAnimation {
                duration: 300
            }
        }

        Row {
            anchors.centerIn: parent
            spacing: 9

            ArtImage {
                width: 20
                height: 20
                artName: "ZRLiveChatMessageViewFail"
            }

            Text {
                id: bannerText

                height: 20
                text: qsTr("当前网络不可用，请检测你的网络设置")
                verticalAlignment: Text.AlignVCenter
                font: Theme.font(13)
                color: Theme.text
            }
        }
    }
}
