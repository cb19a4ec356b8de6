pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.LiveRoom

// The user card over a dimmed room: who the member is, his counts, and what the viewer may do to him.
Item {
    id: view

    required property UserCard card
    readonly property bool shown: card !== null && card.open
    readonly property bool followShown: card !== null && !card.follow.hidden
    readonly property bool barShown: card !== null && (card.offersHomePage || card.canBlacklist || followShown)

    // 私信: the room closes the card and opens the member's conversation.
    signal chatRequested

    // How far the card is in, from 0 (below the room) to 1 (in its middle). The slide follows this alone, so the
    // room's first layout, which gives the view its height, moves no hidden card across it.
    property real reveal: shown ? 1 : 0

    objectName: "userCard"
    visible: reveal > 0

    Behavior on reveal  {
        NumberAnimation {
            duration: 300
            easing.type: Easing.OutCubic
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#66000000"
        opacity: view.shown ? 1 : 0

        TapHandler {
            onTapped: view.card.close()
        }
    }

    Rectangle {
        id: panel

        width: 305
        height: 265 + (view.followShown ? 48 : 0) + (view.barShown ? 44 : 0)
        radius: 8
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - view.reveal * (parent.height + height) / 2
        color: "white"

        TapHandler {
        }

        IconButton {
            objectName: "cardSettings"
            x: 4
            y: 4
            text: qsTr("设置")
            iconName: "ZRMoreIcon"
            iconSize: 20
            visible: view.card !== null && view.card.canSetController
            onClicked: view.card.openControllerSheet()
        }
        IconButton {
            objectName: "cardReport"
            x: 4
            y: 4
            text: qsTr("举报")
            iconName: "jubao"
            iconSize: 22
            visible: view.card !== null && view.card.canReport
            onClicked: view.card.requestReport()
        }
        IconButton {
            objectName: "cardClose"
            anchors.right: parent.right
            anchors.rightMargin: 4
            y: 4
            text: qsTr("关闭")
            iconName: "ZRChHeClose"
            iconSize: 18
            onClicked: view.card.close()
        }

        Column {
            y: 24
            width: parent.width
            spacing: 8

            ZRLiveUserView {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                url: view.card ? view.card.avatar : ""
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4

                Text {
                    objectName: "cardNickname"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 182)
                    text: view.card ? view.card.nickname : ""
                }
                ArtImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 35
                    height: 15
                    artName: view.card ? "v" + Math.min(view.card.level, 100) : ""
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                color: Theme.textSecondary
                font: Theme.caption
                textFormat: Text.PlainText
                text: view.card ? (view.card.verification.length > 0 ? view.card.verification + "  " : "") + qsTr("ID:%1").arg(view.card.memberId) : ""
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 20
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
                textFormat: Text.PlainText
                text: view.card && view.card.desc.length > 0 ? view.card.desc : qsTr("这家伙很懒，什么都没留下")
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 0

                Repeater {
                    model: view.card ? [[view.card.receivedCoins, qsTr("收到金币")], [view.card.sentCoins, qsTr("送出金币")], [view.card.follows, qsTr("关注")], [view.card.fans, qsTr("粉丝")]] : []

                    delegate: Column {
                        required property var modelData

                        width: 70
                        spacing: 2

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            text: parent.modelData[0]
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            color: Theme.textTertiary
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            text: parent.modelData[1]
                        }
                    }
                }
            }
            Item {
                id: followRow

                width: parent.width
                height: 40
                visible: view.followShown

                // The card goes with its live when the room pages: the button goes with it.
                Repeater {
                    model: view.card !== null ? 1 : 0

                    delegate: FollowButtonView {
                        objectName: "cardFollow"
                        anchors.horizontalCenter: followRow.horizontalCenter
                        anchors.bottom: followRow.bottom
                        width: 100
                        button: view.card ? view.card.follow : null
                    }
                }
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 44
            color: "transparent"
            visible: view.barShown

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.separator
            }
            Row {
                anchors.fill: parent

                Button {
                    id: chat

                    objectName: "cardChat"
                    width: parent.width / ((homePage.visible ? 1 : 0) + (blacklist.visible ? 1 : 0) + 1)
                    height: parent.height
                    flat: true
                    visible: view.followShown
                    text: qsTr("私信")
                    onClicked: view.chatRequested()
                    contentItem: Text {
                        text: chat.text
                        color: "#f9743a"
                        font: Theme.font(15)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                Rectangle {
                    width: 1
                    height: 10
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#a5a5a5"
                    visible: chat.visible && (homePage.visible || blacklist.visible)
                }
                Button {
                    id: homePage

                    objectName: "cardHomePage"
                    width: (parent.width - (chat.visible ? chat.width : 0)) / (blacklist.visible ? 2 : 1)
                    height: parent.height
                    flat: true
                    visible: view.card !== null && view.card.offersHomePage
                    text: qsTr("主页")
                    onClicked: view.card.openHomePage()
                    contentItem: Text {
                        text: homePage.text
                        color: "#f9743a"
                        font: Theme.font(15)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                Rectangle {
                    width: 1
                    height: 10
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#a5a5a5"
                    visible: homePage.visible && blacklist.visible
                }
                Button {
                    id: blacklist

                    objectName: "cardBlacklist"
                    width: (parent.width - (chat.visible ? chat.width : 0)) / (homePage.visible ? 2 : 1) - 1
                    height: parent.height
                    flat: true
                    visible: view.card !== null && view.card.canBlacklist
                    text: view.card && view.card.blacklisted ? qsTr("取消拉黑") : qsTr("拉黑")
                    onClicked: view.card.toggleBlacklist()
                    contentItem: Text {
                        text: blacklist.text
                        color: "#333333"
                        font: Theme.font(15)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    RoomQuestion {
        anchors.fill: parent
        text: view.card ? view.card.question : ""
        onAnswered: confirmed => view.card.answer(confirmed)
    }
}
