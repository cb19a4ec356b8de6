import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Profiles

// The header of a member's page. It has no background of its own: the page's blurred backdrop shows through, and
// only the count strip at the bottom is white.
Item {
    id: header

    required property ZRLiveUserViewController page
    readonly property ZRUserHeaderView user: page.header
    // The page's scroll position fades the name into the bar.
    property real nicknameOpacity: 1

    objectName: "userHeader"
    width: parent ? parent.width : Theme.screenWidth
    height: page.headerHeight

    Row {
        objectName: "sendCount"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 27
        height: 30
        spacing: 5

        ArtImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            artName: "ZRLiveUserSend"
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: header.user.sendText
            textFormat: Text.PlainText
            font: Theme.font(12)
            color: "#ffffff"
        }
    }

    ZRLiveUserView {
        id: avatar

        objectName: "userAvatar"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 70
        width: 75
        height: 75
        url: header.user.avatar
        placeholder: "ZRUserDefaultBig"
        verifiedType: header.user.ytypevt
        bigBadge: true
        whiteBorder: false
        badgeOffset: -8
    }

    ArtImage {
        objectName: "applyButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: avatar.y + avatar.height - 10
        width: 56
        height: 18
        visible: header.user.isMySelf && header.user.applyImage.length > 0
        artName: header.user.applyImage
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("达人申请")

        TapHandler {
            onTapped: header.page.applyBtnTag()
        }
    }

    // The name, its level badge and the sex icon, centred as one line.
    Item {
        id: nameLine

        y: avatar.y + avatar.height + 20
        width: parent.width
        height: 24
        opacity: header.nicknameOpacity

        Text {
            id: nickname

            objectName: "userNickname"
            readonly property real wanted: implicitWidth + 5

            x: (header.width - width - 50) / 2
            width: wanted + 60 > header.width ? header.width - 68 : wanted
            anchors.verticalCenter: parent.verticalCenter
            text: header.user.nickname
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.font(17)
            color: "#ffffff"
        }

        ArtImage {
            id: grade

            anchors.left: nickname.right
            anchors.verticalCenter: nickname.verticalCenter
            width: 35
            height: 15
            artName: header.user.gradeImage
        }

        ArtImage {
            anchors.left: grade.right
            anchors.leftMargin: 8
            anchors.verticalCenter: nickname.verticalCenter
            width: 14
            height: 14
            artName: header.user.genderImage
        }
    }

    Text {
        objectName: "certification"
        x: 10
        y: nameLine.y + nameLine.height + 8
        width: header.width / 2 - 20
        horizontalAlignment: Text.AlignRight
        visible: header.user.certificationShown
        text: header.user.certificationText
        textFormat: Text.PlainText
        elide: Text.ElideLeft
        font: Theme.font(12)
        color: Qt.rgba(1, 1, 1, 0.5)
    }

    Text {
        id: memberId

        objectName: "memberId"
        x: header.user.certificationShown ? header.width / 2 + 10 : 60
        y: nameLine.y + nameLine.height + 8
        width: header.user.certificationShown ? header.width / 2 - 10 : header.width - 120
        horizontalAlignment: header.user.certificationShown ? Text.AlignLeft : Text.AlignHCenter
        text: header.user.memberIdText
        textFormat: Text.PlainText
        font: Theme.font(12)
        color: Qt.rgba(1, 1, 1, 0.5)
    }

    Text {
        id: signature

        objectName: "signature"
        x: 10
        y: memberId.y + memberId.height + 8
        width: header.width - 20
        height: 25
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        clip: true
        text: header.user.descText
        textFormat: Text.PlainText
        font: Theme.font(12)
        color: Qt.rgba(1, 1, 1, 0.5)
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: signature.y + signature.height + 10
        spacing: 12
        visible: !header.user.isMySelf

        FollowButtonView {
            width: header.width > 320 ? 148 : 128
            height: 36
            light: true
            button: header.user.followButton
        }

        Rectangle {
            objectName: "privateMessage"
            width: 64
            height: 36
            radius: 18
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.7)
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("私信")

            Text {
                anchors.centerIn: parent
                text: qsTr("私信")
                font: Theme.font(13, true)
                color: "#ffffff"
            }

            TapHandler {
                onTapped: header.page.reportUser()
            }
        }
    }

    GuardStrip {
        objectName: "guardStrip"
        y: header.height - 115
        width: parent.width
        visible: header.user.guardsShown
        guards: header.user.guards
        filled: header.user.guardsFilled
        onTapped: header.page.gotoGuardListView()
    }

    Rectangle {
        objectName: "countStrip"
        y: header.height - 65
        width: parent.width
        height: 55
        color: "#ffffff"

        Text {
            objectName: "attentionCount"
            y: 14
            width: parent.width / 2
            height: 30
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: header.user.attentionText
            textFormat: Text.PlainText
            font: Theme.font(15)
            color: "#181615"
            Accessible.role: Accessible.Button
            Accessible.name: text

            TapHandler {
                onTapped: header.page.attentionTag()
            }
        }

        Rectangle {
            x: parent.width / 2
            y: 20
            width: 1
            height: 16
            color: "#dddddd"
        }

        Text {
            objectName: "fanCount"
            x: parent.width / 2
            y: 14
            width: parent.width / 2
            height: 30
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: header.user.fanText
            textFormat: Text.PlainText
            font: Theme.font(15)
            color: "#181615"
            Accessible.role: Accessible.Button
            Accessible.name: text

            TapHandler {
                onTapped: header.page.fanButtonTag()
            }
        }
    }
}
