pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Profiles

// 我: the member's header over the rows of the menu, with a gap between sections.
KitScreen {
    id: screen

    readonly property ZRLiveMyViewController mine: controller as ZRLiveMyViewController

    objectName: "mineScreen"
    backgroundColor: Theme.background

    ListView {
        id: menu

        objectName: "mineMenu"
        anchors.fill: parent
        model: screen.mine ? screen.mine.rows : null
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: qsTr("我")
        section.property: "section"
        section.delegate: Item {
            required property string section

            width: menu.width
            height: 10
        }
        header: Item {
            objectName: "mineHeader"
            width: menu.width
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
                    url: screen.mine ? screen.mine.avatar : ""
                    verifiedType: screen.mine ? screen.mine.ytypevt : 0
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
                    text: screen.mine ? screen.mine.nickname : ""
                    textFormat: Text.PlainText
                    font: Theme.font(19)
                    color: "#181716"
                }

                Text {
                    objectName: "mineId"
                    x: nick.x
                    y: nick.y + nick.height + 4
                    height: 17
                    text: screen.mine ? screen.mine.idText : ""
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

                    onTapped: screen.mine.tapMineHeadView()
                }

                Accessible.role: Accessible.Button
                Accessible.name: nick.text
            }
        }
        footer: Item {
            width: menu.width
            height: 20
        }
        delegate: MineRow {
            width: menu.width
            onTapped: cellIndex => screen.mine.didSelectRow(cellIndex)
        }
    }
}
