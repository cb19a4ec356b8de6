import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// The room's chat at its lower left: it grows upward to 173 points, follows new rows, and while the reader has
// scrolled up a tip counts what is held back.
Item {
    id: root

    required property ZRLiveCommentTable table

    objectName: "commentTable"
    height: Math.min(173, list.contentHeight)

    ListView {
        id: list

        objectName: "commentList"
        anchors.fill: parent
        anchors.bottomMargin: tip.visible && root.height >= 173 ? 40 : 0
        clip: true
        spacing: 4
        model: root.table
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        Accessible.role: Accessible.List
        Accessible.name: qsTr("评论")

        readonly property real distanceFromBottom: Math.max(0, contentHeight - contentY - height + originY)

        onContentYChanged: root.table.scrolled(distanceFromBottom, dragging)
        onDraggingChanged: if (!dragging)
            root.table.dragEnded(distanceFromBottom)

        delegate: Loader {
            id: row

            required property int index
            required property int kind
            required property string nickname
            required property string avatar
            required property string comment
            required property string styledText
            required property color panel
            required property string levelIcon
            required property string badge
            required property bool roomController
            required property string suffixImage
            required property string bless

            width: ListView.view.width
            sourceComponent: kind === 0 ? commentRow : kind === 6 ? envelopeRow : systemRow
        }

        Connections {
            target: root.table

            function onScrollToBottom() {
                list.positionViewAtEnd();
            }
        }
    }

    Component {
        id: commentRow

        Item {
            id: cell

            readonly property var row: parent
            height: bubble.height

            Rectangle {
                id: bubble

                x: 10
                width: Math.min(parent.width - 10, Math.max(texts.implicitWidth + 52, 90))
                height: Math.max(44, texts.implicitHeight + 10)
                radius: 8
                color: CommentsStyle.panel
                clip: true

                CachedImage {
                    id: avatar

                    objectName: "commentAvatar"
                    width: 34
                    height: parent.height
                    url: cell.row.avatar
                    placeholder: "ZRIconImageDefault"
                    Accessible.role: Accessible.Button
                    Accessible.name: cell.row.nickname

                    TapHandler {
                        onTapped: root.table.avatarTapped(cell.row.index)
                    }
                }

                ArtImage {
                    x: 27
                    y: parent.height - 14
                    width: 14
                    height: 14
                    artName: "ZRKong"
                    visible: cell.row.roomController
                }

                ArtImage {
                    x: 26
                    y: parent.height - 14
                    width: 14
                    height: 14
                    artName: cell.row.badge
                    visible: !cell.row.roomController && cell.row.badge.length > 0
                }

                Column {
                    id: texts

                    x: 42
                    y: 5
                    spacing: 5
                    width: Math.min(implicitWidth, root.width - 75)

                    Row {
                        spacing: 5

                        ArtImage {
                            width: 35
                            height: 15
                            artName: cell.row.levelIcon
                        }

                        Text {
                            width: Math.min(implicitWidth, root.width - 140)
                            text: cell.row.nickname
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.font(12)
                            color: CommentsStyle.nickname
                        }
                    }

                    RichText {
                        width: Math.min(implicitWidth, root.width - 75)
                        source: cell.row.comment
                        font: Theme.font(13)
                        color: CommentsStyle.ink
                    }
                }
            }
        }
    }

    Component {
        id: systemRow

        Item {
            id: cell

            readonly property var row: parent
            height: panel.height

            Rectangle {
                id: panel

                x: 10
                width: Math.min(root.width - 10, line.implicitWidth + (cell.row.levelIcon.length > 0 ? 57 : 20) + (suffix.visible ? 21 : 0))
                height: line.implicitHeight + 10
                radius: 8
                color: cell.row.panel

                ArtImage {
                    x: 4
                    y: 2
                    width: 35
                    height: 15
                    artName: cell.row.levelIcon
                    visible: cell.row.levelIcon.length > 0
                }

                Text {
                    id: line

                    x: cell.row.levelIcon.length > 0 ? 47 : 10
                    y: 5
                    width: Math.min(implicitWidth, root.width - 80)
                    text: cell.row.styledText
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    font: Theme.font(15, true)
                    lineHeight: 1.1
                }

                CachedImage {
                    id: suffix

                    x: line.x + line.width - 8
                    width: 21
                    height: 21
                    url: cell.row.suffixImage
                    placeholder: ""
                    visible: cell.row.suffixImage.length > 0
                }
            }
        }
    }

    Component {
        id: envelopeRow

        Item {
            id: cell

            readonly property var row: parent
            height: 68

            Rectangle {
                objectName: "envelopeRow"
                x: 10
                width: 170
                height: 60
                radius: 8
                color: CommentsStyle.envelopeRed
                Accessible.role: Accessible.Button
                Accessible.name: cell.row.bless

                Text {
                    x: 8
                    y: 6
                    width: parent.width * 0.71
                    text: cell.row.nickname
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font(15, true)
                    color: CommentsStyle.envelopeGold
                }

                Text {
                    x: 8
                    y: 27
                    text: cell.row.bless
                    textFormat: Text.PlainText
                    font: Theme.font(12)
                    color: "white"
                }

                TapHandler {
                    onTapped: root.table.rowTapped(cell.row.index)
                }
            }
        }
    }

    Rectangle {
        id: tip

        objectName: "newMessagesTip"
        x: 10
        anchors.bottom: parent.bottom
        width: 104
        height: 35
        radius: 7
        color: "white"
        visible: !root.table.following && root.table.heldCount > 0
        Accessible.role: Accessible.Button
        Accessible.name: tipText.text

        Row {
            anchors.centerIn: parent
            spacing: 4

            Text {
                id: tipText

                text: root.table.tipText
                font: Theme.font(12)
                color: "black"
            }

            ArtImage {
                width: 12
                height: 12
                anchors.verticalCenter: parent.verticalCenter
                artName: "ZRArrowDown"
            }
        }

        TapHandler {
            onTapped: root.table.tableTipBtnOnClick()
        }
    }
}
