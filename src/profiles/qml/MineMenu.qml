import QtQuick
import Chengyutai.UiKit
import Chengyutai.Profiles

// The me tab's header and rows, one section after another.
ListView {
    id: menu

    required property ZRLiveMyViewController mine

    objectName: "mineMenu"
    model: menu.mine ? menu.mine.rows : null
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.List
    Accessible.name: qsTr("我")
    section.property: "section"
    section.delegate: Item {
        required property string section

        width: ListView.view.width
        height: 10
    }
    header: Item {
        id: head

        readonly property MineMenu owner: ListView.view as MineMenu
        readonly property ZRLiveMyViewController mine: owner ? owner.mine : null

        objectName: "mineHeader"
        width: ListView.view.width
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
    footer: Item {
        width: ListView.view.width
        height: 20
    }
    delegate: MineRow {
        readonly property MineMenu owner: ListView.view as MineMenu

        width: owner.width
        onTapped: cellIndex => owner.mine.didSelectRow(cellIndex)
    }
}
