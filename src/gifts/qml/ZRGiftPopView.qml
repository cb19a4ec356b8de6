pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Gifts

// The gift panel: a dark frosted sheet with the catalogue eight to a page, the balance with its way to top up, the
// send button and the combo button. A touch above the sheet closes it.
Item {
    id: root

    required property ZRGiftManager manager
    readonly property GiftPanel panel: manager.panel
    readonly property bool chat: panel.isPrivateChat
    readonly property real sheetHeight: 245

    // How far the panel is in, from 0 (below the room) to 1. The slide follows this alone, so the room's first
    // layout, which gives the panel's parent its height, moves no hidden panel across the room.
    property real reveal: manager.panelShown ? 1 : 0

    objectName: "giftPanel"
    visible: parent !== null && reveal > 0
    y: parent === null ? 0 : (1 - reveal) * parent.height

    Behavior on reveal  {
        NumberAnimation {
            duration: root.manager.panelShown ? 300 : 500
            easing.type: Easing.OutCubic
        }
    }

    MouseArea {
        objectName: "giftPanelOutside"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: sheet.top
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("关闭")
        // A private chat places its panel itself and closes it itself.
        enabled: !root.chat
        onPressed: root.panel.closeByTouch()
    }

    Rectangle {
        id: sheet

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.sheetHeight
        color: root.chat ? "#F7F7F7" : "transparent"
        gradient: root.chat ? null : frosted

        Gradient {
            id: frosted

            GradientStop {
                position: 0
                color: Qt.rgba(0.10, 0.09, 0.12, 0.86)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(0.04, 0.04, 0.06, 0.94)
            }
        }

        // Swallows touches that fall between the controls.
        MouseArea {
            anchors.fill: parent
        }

        // A soft shade above the sheet and a fine light edge on it.
        Rectangle {
            anchors.bottom: parent.top
            width: parent.width
            height: 24
            visible: !root.chat
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: "transparent"
                }
                GradientStop {
                    position: 1
                    color: Qt.rgba(0, 0, 0, 0.25)
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: root.chat ? "#E5E5E5" : Qt.rgba(1, 1, 1, 0.1)
        }

        GridView {
            id: pages

            readonly property int currentPage: width > 0 ? Math.round(contentX / width) : 0

            objectName: "giftPages"
            width: parent.width
            height: 200
            flow: GridView.FlowTopToBottom
            snapMode: GridView.SnapOneRow
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            cellWidth: width / 4
            cellHeight: 98.5
            model: root.panel
            // Whole pages only.
            onMovementEnded: settle.restart()

            NumberAnimation {
                id: settle

                target: pages
                property: "contentX"
                to: Math.round(pages.contentX / pages.width) * pages.width
                duration: 200
                easing.type: Easing.OutCubic
            }

            delegate: ZRGIftTypeCell {
                width: pages.cellWidth
                height: pages.cellHeight
                panel: root.panel
            }
        }

        Row {
            objectName: "giftPageDots"
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - 38
            spacing: 6
            visible: root.panel.totalPage >= 2

            Repeater {
                model: root.panel.totalPage

                delegate: Rectangle {
                    required property int index

                    width: 6
                    height: 6
                    radius: 3
                    color: index === pages.currentPage ? "#f9743a" : Qt.rgba(1, 1, 1, 0.35)
                }
            }
        }

        Row {
            id: balance

            objectName: "giftBalance"
            x: 18
            y: parent.height - 26
            spacing: 6
            Accessible.role: Accessible.Button
            Accessible.name: root.panel.balanceText

            Text {
                // Styled text folds the blanks around the colon; they are part of the line.
                text: "<font color='#f9743a'>充值</font>" + root.panel.balanceText.substring(2).replace(/ /g, "&nbsp;")
                textFormat: Text.StyledText
                color: root.chat ? "#A5A5A5" : "white"
                font.pixelSize: 13
            }

            ArtImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 11
                artName: "zrcharge_jiantou"
            }

            TapHandler {
                onTapped: root.panel.tapBalance()
            }
        }

        Rectangle {
            id: send

            objectName: "giftSend"
            x: parent.width - 78
            y: parent.height - 33
            width: 64
            height: 28
            radius: 14
            visible: root.panel.sendVisible
            color: root.panel.hasGift ? "#f9743a" : "#c8c8cc"
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("发送")

            Text {
                anchors.centerIn: parent
                text: qsTr("发送")
                color: "white"
                font.pixelSize: 14
            }

            ZRLiveButton {
                anchors.fill: parent
                objectName: "giftSendButton"
                enabled: root.panel.hasGift
                opacity: 0
                onClicked: root.panel.send()
            }
        }

        ZRRepeatBtn {
            button: root.panel.comboButton
            x: parent.width - 45 - centre.x
            y: parent.height - 45 - centre.y
            onCentreTapped: root.panel.comboTap()
            onPresetTapped: index => root.panel.presetTap(index)
        }
    }
}
