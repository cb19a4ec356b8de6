import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The anchor's capsule at the top left: avatar, name, how many watch now and, for a viewer who does not follow the
// anchor, "关注". Following narrows the capsule and the audience strip beside it moves along.
Rectangle {
    id: capsule

    required property LiveVisit visit
    // How many watch now; a replay shows how many watched in all instead.
    property bool showsCount: true
    // The anchor's own room has no follow button.
    property bool offersFollow: true
    // In the anchor's own room his time on air stands where others see his name.
    property string clockText: ""
    readonly property bool followShown: offersFollow && visit !== null && !visit.anchorFollow.hidden && !visit.anchorFollow.followed

    signal tapped

    objectName: "anchorCapsule"
    // Only the follow button's share of the width moves, and after a moment, as a follow narrows the capsule.
    property real followWidth: followShown ? followPill.width + 6 : 0

    implicitWidth: Math.min(row.implicitWidth + 10, 170) + followWidth
    implicitHeight: 40
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: "#59000000"
    clip: true

    // A new live takes its width at once; only a follow within the live animates.
    onVisitChanged: {
        followMotion.enabled = false;
        followArming.restart();
    }

    // Gives the follow its motion back once the new live's width has settled.
    Timer {
        id: followArming

        interval: 0
        onTriggered: followMotion.enabled = true
    }

    Behavior on followWidth  {
        id: followMotion

        SequentialAnimation {
            PauseAnimation {
                duration: 500
            }
            NumberAnimation {
                duration: 300
            }
        }
    }

    Row {
        id: row

        x: 3
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        TapHandler {
            onTapped: capsule.tapped()
        }

        ZRLiveUserView {
            width: 34
            height: 34
            url: capsule.visit ? capsule.visit.anchorAvatar : ""
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(Math.max(nameText.implicitWidth, countText.implicitWidth), 110)

            Text {
                id: nameText

                objectName: "anchorName"
                width: parent.width
                elide: Text.ElideRight
                color: "white"
                font: Theme.caption
                textFormat: Text.PlainText
                text: capsule.clockText.length > 0 ? capsule.clockText : (capsule.visit ? capsule.visit.anchorName : "")
            }
            Text {
                id: countText

                objectName: "onlineCount"
                color: "#ccffffff"
                font.family: Theme.fontFamily
                font.pixelSize: 10
                text: capsule.visit ? (capsule.showsCount ? capsule.visit.onlineText : capsule.visit.watchedText) : ""
            }
        }
    }

    Rectangle {
        id: followPill

        objectName: "anchorFollow"
        x: Math.min(row.implicitWidth + 10, 170)
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 25
        radius: height / 2
        color: followTap.pressed ? "#ffe8dd" : "white"
        visible: capsule.followShown
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("关注")

        Text {
            anchors.centerIn: parent
            color: "#f9743a"
            font: Theme.font(13)
            text: qsTr("关注")
        }
        TapHandler {
            id: followTap

            onTapped: capsule.visit.anchorFollow.attentionUser()
        }
    }
}
