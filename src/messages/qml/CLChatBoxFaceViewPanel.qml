pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Messages

// The face keyboard, and beside its group the emoji keyboard: pages of a grid, each face page with its delete key,
// the dots of the pages, and a bar with the groups and 发送.
Rectangle {
    id: panel

    required property ChatConversation conversation
    readonly property CLChatBoxFaceView faces: conversation ? conversation.faces : null
    readonly property ZREmoji emoji: conversation ? conversation.emoji : null
    readonly property bool emojiShown: conversation !== null && conversation.emojiShown

    objectName: "chatFacePanel"
    color: "#f4f4f6"

    Rectangle {
        width: parent.width
        height: 0.5
        color: "#99bcbcbc"
    }

    ListView {
        id: pages

        objectName: "chatFacePages"
        width: parent.width
        height: parent.height - 36 - 18
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: panel.emojiShown ? (panel.emoji ? panel.emoji.pageCount : 0) : (panel.faces ? panel.faces.pageCount : 0)
        onCurrentIndexChanged: if (!panel.emojiShown && panel.faces)
            panel.faces.curPage = currentIndex

        delegate: Item {
            id: page

            required property int index
            readonly property int perPage: panel.emojiShown || !panel.faces ? 28 : panel.faces.facesPerPage
            readonly property int columns: 7
            readonly property int rows: panel.emojiShown ? 4 : 3
            readonly property real cellWidth: (width - 24) / columns
            readonly property real cellHeight: (height - 20) / rows

            width: pages.width
            height: pages.height

            Repeater {
                model: page.perPage + (panel.emojiShown ? 0 : 1)

                delegate: Item {
                    id: key

                    required property int index
                    readonly property int face: page.index * page.perPage + index
                    readonly property bool isDelete: !panel.emojiShown && index === page.perPage
                    readonly property var pictures: panel.emojiShown ? (panel.emoji ? panel.emoji.pictures : []) : (panel.faces ? panel.faces.pictures : [])
                    readonly property var names: panel.emojiShown ? (panel.emoji ? panel.emoji.tokens : []) : (panel.faces ? panel.faces.faces : [])
                    // The delete key takes the cell after the page's last face.
                    readonly property int place: isDelete ? Math.min(page.perPage, names.length - page.index * page.perPage) : index

                    objectName: isDelete ? "chatFaceDelete." + page.index : "chatFace." + face
                    x: 12 + page.cellWidth * (place % page.columns)
                    y: 10 + page.cellHeight * Math.floor(place / page.columns)
                    width: page.cellWidth
                    height: page.cellHeight
                    visible: isDelete || face < names.length
                    Accessible.role: Accessible.Button
                    Accessible.name: isDelete ? qsTr("删除") : (face < names.length ? names[face] : "")

                    Text {
                        anchors.centerIn: parent
                        visible: !key.isDelete
                        text: key.face < key.pictures.length ? key.pictures[key.face] : ""
                        font.family: "Noto Color Emoji"
                        font.pixelSize: 26
                    }
                    ArtImage {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        visible: key.isDelete
                        artName: "DeleteEmoticonBtn"
                    }
                    TapHandler {
                        onTapped: {
                            if (key.isDelete)
                                panel.faces.deleteButtonDown();
                            else if (panel.emojiShown)
                                panel.emoji.selectEmoji(key.face);
                            else
                                panel.faces.selectFace(key.face);
                        }
                    }
                }
            }
        }
    }

    PageIndicator {
        objectName: "chatFacePageDots"
        y: pages.height + 3
        anchors.horizontalCenter: parent.horizontalCenter
        count: pages.count
        currentIndex: pages.currentIndex
        interactive: false
    }

    Rectangle {
        y: parent.height - 36
        width: parent.width
        height: 36
        color: Theme.surface

        Row {
            height: parent.height

            Rectangle {
                objectName: "chatFaceGroup"
                width: 45
                height: parent.height
                color: panel.emojiShown ? Theme.surface : "#f4f4f6"
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("表情")

                ArtImage {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    artName: "ZRLiveChatFaceBtnSatall"
                }
                TapHandler {
                    onTapped: {
                        panel.conversation.emojiShown = false;
                        panel.faces.selectGroup(0);
                        pages.positionViewAtBeginning();
                    }
                }
            }
            Rectangle {
                objectName: "chatEmojiGroup"
                width: 45
                height: parent.height
                color: panel.emojiShown ? "#f4f4f6" : Theme.surface
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("绘文字")

                Text {
                    anchors.centerIn: parent
                    text: panel.emoji && panel.emoji.pictures.length > 0 ? panel.emoji.pictures[0] : ""
                    font.family: "Noto Color Emoji"
                    font.pixelSize: 20
                }
                TapHandler {
                    onTapped: {
                        panel.conversation.emojiShown = true;
                        pages.positionViewAtBeginning();
                    }
                }
            }
        }

        Rectangle {
            objectName: "chatFaceSend"
            x: parent.width - width
            width: 54
            height: parent.height
            color: "#ff6826"
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("发送")

            Text {
                anchors.centerIn: parent
                text: qsTr("发送")
                font: Theme.font(15)
                color: Theme.textOnAccent
            }
            TapHandler {
                onTapped: panel.faces.sendButtonDown()
            }
        }
    }
}
