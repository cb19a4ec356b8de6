pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// The ranked members, a row each; the medalled ones show their latest pictures.
CKBasePagedTableView {
    id: list

    required property CKBaseViewController controller
    readonly property ZRPeopleRankViewController rank: controller as ZRPeopleRankViewController

    objectName: "peopleRankList"
    pages: list.rank.members

    delegate: Rectangle {
        id: member

        required property var record
        required property int row
        readonly property bool tall: record.medal.length > 0

        objectName: "rankRow." + row
        width: list.width
        height: tall ? 168 : 64
        color: Theme.surface
        Accessible.role: Accessible.Button
        Accessible.name: record.nickname

        TapHandler {
            onTapped: list.rank.pagedTableDidSelectedData(member.row)
        }

        Item {
            x: 2
            y: 14
            width: 43
            height: 36

            ArtImage {
                anchors.centerIn: parent
                width: 28
                height: 28
                visible: member.tall
                artName: member.tall ? member.record.medal : "ZRRank1"
            }

            Text {
                anchors.centerIn: parent
                visible: !member.tall
                text: member.record.place
                font.italic: true
                font.pixelSize: 15
                color: Theme.text
            }
        }

        ZRLiveUserView {
            id: avatar

            x: 45
            y: 14
            width: 36
            height: 36
            url: member.record.avatar
            verifiedType: member.record.ytypevt
        }

        Row {
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: follow.left
            anchors.rightMargin: 5
            y: avatar.y
            spacing: 5

            Text {
                width: Math.min(implicitWidth, parent.width - 40)
                text: member.record.nickname
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(15)
                color: Theme.text
            }

            ArtImage {
                width: 35
                height: 15
                anchors.verticalCenter: parent.verticalCenter
                visible: member.record.grade.length > 0
                artName: member.record.grade.length > 0 ? member.record.grade : "v1"
            }
        }

        Text {
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.bottom: avatar.bottom
            text: member.record.info
            textFormat: Text.PlainText
            font: Theme.font(12)
            color: Theme.textTertiary
        }

        ZRFollowButton {
            id: followState

            memberid: member.record.memberid
            isfocus: member.record.isfocus
        }

        FollowButtonView {
            id: follow

            anchors.right: parent.right
            anchors.rightMargin: 17
            y: 17
            button: followState
        }

        RankThumbnails {
            x: 45
            y: 64
            visible: member.tall
            rank: list.rank
            row: member.row
            pictures: member.record.thumbnails
            cell: (member.width - 60) / 3 - 2
        }

        Rectangle {
            x: 45
            width: parent.width - 45
            height: 1
            anchors.bottom: parent.bottom
            color: Theme.separator
            visible: !member.tall
        }
    }

    EmptyState {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.margin
        visible: list.pages.empty
        text: list.pages.emptyText
        imageName: list.pages.emptyImage
    }
}
