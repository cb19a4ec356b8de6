import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The end of a live: the dimmed cover, "本次直播结束" with the length, the figures, and the ways on.
Rectangle {
    id: view

    property CKBaseViewController controller
    readonly property LiveEndScreen screen: controller as LiveEndScreen

    objectName: "liveEnd"
    color: "black"
    Accessible.name: qsTr("本次直播结束")

    // The cover, frosted (blurred 20 points with its colours raised, made off the main thread), then darkened so
    // that the figures over it read. It fades in once it is there.
    Image {
        objectName: "endBackdrop"
        anchors.fill: parent
        source: view.screen && view.screen.cover.length > 0 ? "image://cache/blurred/20/" + view.screen.cover : ""
        sourceSize.width: Math.max(1, Math.round(view.width))
        sourceSize.height: Math.max(1, Math.round(view.height))
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        opacity: status === Image.Ready ? 1 : 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        color: "#99000000"
    }

    IconButton {
        objectName: "endCloseButton"
        text: qsTr("关闭")
        iconName: "ZRCloseWhite"
        x: parent.width - 54
        y: Theme.statusBarHeight
        width: 45
        height: 45
        onClicked: view.screen.close()
    }

    Column {
        id: header

        y: 50 + Theme.statusBarHeight
        width: parent.width
        spacing: 15

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 26
            font.weight: Font.DemiBold
            text: qsTr("直播已结束")
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#949394"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            text: qsTr("本次直播结束")
        }
        Text {
            objectName: "endDuration"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text.length > 0
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
            text: view.screen ? view.screen.duration : ""
        }
    }

    // The main figure large, the others two by two below it.
    Column {
        id: figures

        readonly property var all: view.screen ? view.screen.figures : []

        objectName: "endFigures"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 240
        spacing: 28

        ZRUserBottomButton {
            objectName: "mainFigure"
            anchors.horizontalCenter: parent.horizontalCenter
            figure: figures.all.length > 0 ? figures.all[0] : null
            main: view.screen !== null && view.screen.isSelf
        }
        Grid {
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 2
            columnSpacing: 60
            rowSpacing: 22

            Repeater {
                model: figures.all.slice(1)

                delegate: ZRUserBottomButton {
                    required property var modelData

                    figure: modelData
                }
            }
        }
    }

    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 240
        running: view.screen !== null && view.screen.waiting
        visible: running
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 15
        visible: view.screen !== null && !(view.screen.isSelf && !view.screen.fromReplay)

        EndButton {
            objectName: "followAnchor"
            visible: view.screen !== null && view.screen.showsFollow
            text: view.screen && view.screen.following ? qsTr("已关注") : qsTr("关注主播")
            onClicked: view.screen.follow()
        }
        EndButton {
            objectName: "anchorPage"
            text: qsTr("去主播首页")
            onClicked: view.screen.openAnchorPage()
        }
        EndButton {
            objectName: "goHome"
            text: qsTr("返回")
            onClicked: view.screen.goHome()
        }
    }

    Button {
        id: done

        objectName: "endDone"
        visible: view.screen !== null && view.screen.isSelf && !view.screen.fromReplay
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 20
        height: 44
        text: qsTr("完成")
        onClicked: view.screen.close()
        background: Rectangle {
            radius: 8
            color: done.pressed ? Qt.darker("#f9743a", 1.1) : "#f9743a"
        }
        contentItem: Text {
            text: done.text
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Rectangle {
        objectName: "shareCard"
        visible: done.visible
        anchors.bottom: done.top
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 20
        height: 90
        radius: 8
        color: "#59ffffff"
        clip: true

        // The card shows the upper part of the square cover.
        Image {
            id: thumbnail

            width: 120
            height: 120
            source: view.screen && view.screen.cover.length > 0 ? "image://cache/" + view.screen.cover : ""
            fillMode: Image.PreserveAspectCrop
        }
        Column {
            anchors.left: thumbnail.right
            anchors.leftMargin: 15
            anchors.right: parent.right
            anchors.rightMargin: 32
            y: 11
            spacing: 8

            Text {
                width: parent.width
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                textFormat: Text.PlainText
                text: view.screen ? view.screen.anchorName + qsTr("的直播") : ""
            }
            Text {
                width: parent.width
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 13
                textFormat: Text.PlainText
                text: view.screen ? "@" + view.screen.anchorName : ""
            }
            Text {
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 13
                text: qsTr("即将生成点播视频")
            }
        }
        TapHandler {
            onTapped: view.screen.share()
        }
        IconButton {
            objectName: "endShareButton"
            text: qsTr("分享")
            iconName: "ZRLiveShare"
            iconSize: 22
            width: 32
            height: 32
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.top: parent.top
            anchors.topMargin: 5
            onClicked: view.screen.share()
        }
    }
}
