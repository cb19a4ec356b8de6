import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// One member in a list: avatar with its badge, name and a line about them, and the follow button.
Rectangle {
    id: member

    required property var record
    required property int row
    property string detail: record.desc
    /// A picture after the name, such as the level badge.
    property string nameBadge
    /// A member the viewer follows shows the arrow to his page in place of the button.
    property bool nextArrow: false

    signal opened(int row)

    objectName: "memberRow." + row
    height: 64
    color: tap.pressed ? Theme.surfacePressed : Theme.surface
    Accessible.role: Accessible.Button
    Accessible.name: record.nickname

    ZRFollowButton {
        id: follow

        memberid: member.record.memberid
        isfocus: member.record.isfocus
        changeNext: member.nextArrow
    }

    ZRLiveUserView {
        id: avatar

        x: Theme.margin
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        url: member.record.avatar
        verifiedType: member.record.ytypevt
    }

    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: followView.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Row {
            width: parent.width
            spacing: 5

            Text {
                width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 5 : 0))
                text: member.record.nickname
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(15, true)
                color: Theme.text
            }

            ArtImage {
                id: badge

                objectName: "memberBadge"
                anchors.verticalCenter: parent.verticalCenter
                width: 35
                height: 15
                visible: member.nameBadge.length > 0
                artName: member.nameBadge
            }
        }

        Text {
            width: parent.width
            text: member.detail
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.caption
            color: Theme.textTertiary
            visible: text.length > 0
        }
    }

    FollowButtonView {
        id: followView

        anchors.right: parent.right
        anchors.rightMargin: Theme.margin
        anchors.verticalCenter: parent.verticalCenter
        button: follow
    }

    Rectangle {
        anchors.left: avatar.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.separator
    }

    TapHandler {
        id: tap

        onTapped: member.opened(member.row)
    }
}
