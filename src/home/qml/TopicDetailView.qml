import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// One topic: with a picture, a header of the picture, its title, its description and the way to its reward page;
// 参与 to go live under it; and its lives in the tabs 最热 and 最新.
KitScreen {
    id: screen

    readonly property ZRLiveTopicDetailViewController topicPage: controller as ZRLiveTopicDetailViewController
    readonly property bool loaded: topicPage !== null && topicPage.loaded
    readonly property bool hasPicture: loaded && topicPage.picture.length > 0
    readonly property bool hasDesc: loaded && topicPage.desc.length > 0
    readonly property bool hasReward: loaded && topicPage.rewardLink.length > 0

    objectName: "topicPage"
    backgroundColor: Theme.surface

    barItems: Text {
        objectName: "joinTopic"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: qsTr("参与")
        font: Theme.font(15, true)
        color: Theme.accent
        visible: screen.loaded
        rightPadding: 12
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: screen.topicPage.joinTopicAction()
        }
    }

    Item {
        anchors.fill: parent
        visible: screen.loaded

        // Only a topic with a picture has a header; the room under the picture holds the description, and the
        // reward link below it.
        Rectangle {
            id: topicHeader

            objectName: "topicHeader"
            width: parent.width
            height: screen.hasPicture ? picture.height + (screen.hasDesc ? desc.height + 10 : 0) + Math.max(0, (screen.hasDesc ? 40 : 0) - (screen.hasReward ? 0 : 30)) : 0
            visible: screen.hasPicture
            color: Theme.background

            CachedImage {
                id: picture

                width: parent.width
                height: Math.round(width * 128 / 375)
                url: screen.hasPicture ? screen.topicPage.picture : ""
            }

            Rectangle {
                objectName: "topicTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 50
                width: title.width + 20
                height: 32
                radius: 16
                color: Qt.rgba(1, 1, 1, 0.8)

                Text {
                    id: title

                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, topicHeader.width - 60)
                    text: screen.loaded ? screen.topicPage.topic : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font(15)
                    color: Theme.text
                }
            }

            Text {
                id: desc

                x: 15.4
                anchors.top: picture.bottom
                anchors.topMargin: 10
                width: parent.width - 30.8
                visible: screen.hasDesc
                text: screen.hasDesc ? screen.topicPage.desc : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(12)
                color: Theme.text
            }

            Text {
                objectName: "topicReward"
                anchors.right: parent.right
                anchors.rightMargin: 26
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                height: 17
                visible: screen.hasReward
                text: qsTr("查看奖励") + " ›"
                verticalAlignment: Text.AlignVCenter
                font: Theme.font(12)
                color: Theme.accent
                Accessible.role: Accessible.Link
                Accessible.name: qsTr("查看奖励")

                TapHandler {
                    onTapped: screen.topicPage.toipcLinkAction()
                }
            }
        }

        TopicTabs {
            id: tabs

            anchors.top: topicHeader.bottom
            width: parent.width
            topicPage: screen.topicPage
        }

        TopicLivesGrid {
            anchors.top: tabs.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            topicPage: screen.topicPage
            tabIndex: ZRLiveTopicDetailViewController.Hot
        }

        TopicLivesGrid {
            anchors.top: tabs.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            topicPage: screen.topicPage
            tabIndex: ZRLiveTopicDetailViewController.Newest
        }
    }
}
