import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// A member as a grid tile: avatar with badge, name, his line and the follow button in arrow mode.
WaterfallCell {
    id: cell

    required property var record

    objectName: "userCollectionCell"
    Accessible.name: record.nickname

    ZRFollowButton {
        id: follow

        memberid: cell.record.memberid
        isfocus: cell.record.isfocus
        changeNext: true
    }

    ZRLiveUserView {
        id: avatar

        x: 15
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        url: cell.record.avatar
        verifiedType: cell.record.ytypevt
        bigBadge: false
        whiteBorder: true
    }

    Text {
        anchors.top: avatar.top
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: followView.left
        anchors.rightMargin: 10
        elide: Text.ElideRight
        text: cell.record.nickname
        textFormat: Text.PlainText
        font: Theme.font(15)
        color: Theme.text
    }

    Text {
        objectName: "userCollectionDesc"
        anchors.bottom: avatar.bottom
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: followView.left
        anchors.rightMargin: 10
        elide: Text.ElideRight
        text: cell.record.desc
        textFormat: Text.PlainText
        font: Theme.font(12)
        color: "#888888"
    }

    FollowButtonView {
        id: followView

        anchors.right: parent.right
        anchors.rightMargin: 17
        anchors.verticalCenter: parent.verticalCenter
        button: follow
    }

    Rectangle {
        x: avatar.x
        anchors.bottom: parent.bottom
        width: parent.width - x
        height: 0.5
        color: "#dddddd"
    }
}
