pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// The members recommended, each with a tick button; only the button ticks, the row itself does nothing.
CKBasePagedTableView {
    id: list

    required property CKBaseViewController controller
    readonly property ZRFriendsRecommendViewController recommend: controller as ZRFriendsRecommendViewController

    objectName: "recommendList"
    pages: list.recommend.members

    delegate: Rectangle {
        id: member

        required property var record
        required property int row

        objectName: "recommend." + row
        width: list.width
        height: 74
        color: Theme.surface

        ZRLiveUserView {
            id: face

            x: 20
            anchors.verticalCenter: parent.verticalCenter
            width: 58
            height: 58
            url: member.record.avatar
            verifiedType: member.record.ytypevt
        }

        Column {
            anchors.left: face.right
            anchors.leftMargin: 12
            anchors.right: tick.left
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Row {
                spacing: 8

                ArtImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 35
                    height: 15
                    artName: "v" + Math.max(1, Math.min(100, member.record.level))
                }

                Text {
                    text: member.record.nickname
                    textFormat: Text.PlainText
                    font: Theme.font(15)
                    color: Theme.text
                }
            }

            Text {
                text: member.record.desc
                textFormat: Text.PlainText
                font: Theme.caption
                color: Theme.textTertiary
            }
        }

        Item {
            id: tick

            objectName: "recommendTick"
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            width: 45
            height: 45
            Accessible.role: Accessible.CheckBox
            Accessible.name: member.record.nickname
            Accessible.checked: member.record.ticked

            Rectangle {
                anchors.centerIn: parent
                width: 26
                height: 26
                radius: 13
                color: member.record.ticked ? Theme.accent : "transparent"
                border.width: member.record.ticked ? 0 : 1.5
                border.color: Theme.textTertiary

                Text {
                    anchors.centerIn: parent
                    text: "✓"
                    font: Theme.font(15, true)
                    color: Theme.textOnAccent
                    visible: member.record.ticked
                }
            }

            TapHandler {
                onTapped: list.recommend.toggle(member.row)
            }
        }

        Rectangle {
            x: 20
            anchors.bottom: parent.bottom
            width: parent.width - 20
            height: 1
            color: Theme.separator
        }
    }
}
