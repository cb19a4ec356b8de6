pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Profiles

// The me tab's header and rows, one section after another; each section's first row has the gap above it.
BoundListView {
    id: menu

    required property ZRLiveMyViewController mine

    objectName: "mineMenu"
    model: menu.mine ? menu.mine.rows : null
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.List
    Accessible.name: qsTr("我")
    boundHeader: Item {
        id: head

        readonly property ZRLiveMyViewController mine: menu.mine

        objectName: "mineHeader"
        height: 93

        Rectangle {
            id: container

            y: 15
            width: parent.width
            height: parent.height - 15
            color: container.pressed ? Theme.surfacePressed : Theme.surface

            property bool pressed: headTap.pressed

            ZRLiveUserView {
                objectName: "mineAvatar"
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 50
                height: 50
                url: head.mine ? head.mine.avatar : ""
                verifiedType: head.mine ? head.mine.ytypevt : 0
                bigBadge: true
                whiteBorder: true
            }

            Text {
                id: nick

                objectName: "mineNickname"
                x: 78
                y: 16
                width: 200
                height: 24
                elide: Text.ElideRight
                text: head.mine ? head.mine.nickname : ""
                textFormat: Text.PlainText
                font: Theme.font(19)
                color: "#181716"
            }

            Text {
                objectName: "mineId"
                x: nick.x
                y: nick.y + nick.height + 4
                height: 17
                text: head.mine ? head.mine.idText : ""
                textFormat: Text.PlainText
                font: Theme.font(12)
                color: "#a5a5a5"
            }

            ArtImage {
                anchors.right: parent.right
                anchors.rightMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                width: 21
                height: 21
                artName: "ZRTableViewCellRightArrow"
            }

            TapHandler {
                id: headTap

                onTapped: head.mine.tapMineHeadView()
            }

            Accessible.role: Accessible.Button
            Accessible.name: nick.text
        }
    }
    boundFooter: Item {
        height: 20
    }
    delegate: MineRow {
        width: menu.width
        onTapped: cellIndex => menu.mine.didSelectRow(cellIndex)
    }
}
