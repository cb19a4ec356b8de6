import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// A photo post with its comments, and the bar to write one at the bottom.
KitScreen {
    id: screen

    readonly property ZRDetailViewController detail: controller as ZRDetailViewController
    property int chosenRow: -1

    objectName: "postDetail"
    backgroundColor: Theme.background

    barItems: Text {
        objectName: "deletePost"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: qsTr("删除")
        font: Theme.font(15)
        color: Theme.danger
        visible: screen.detail !== null && screen.detail.ownPost
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: screen.detail.deletePost()
        }
    }

    Loader {
        anchors.fill: parent
        active: screen.detail !== null

        sourceComponent: Item {
            CKBasePagedTableView {
                id: list

                objectName: "commentList"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: inputBar.top
                pages: screen.detail.comments

                header: FeedCardView {
                    width: list.width
                    record: screen.detail.post
                    row: -1
                    actions: screen.detail.feedActions
                }

                delegate: Rectangle {
                    id: comment

                    required property var record
                    required property int row

                    objectName: "comment." + row
                    width: list.width
                    height: Math.max(64, text.y + text.height + 12)
                    color: commentTap.pressed ? Theme.surfacePressed : Theme.surface
                    Accessible.role: Accessible.Button
                    Accessible.name: record.nickname + " " + record.content

                    ZRLiveUserView {
                        id: face

                        x: Theme.margin
                        y: 12
                        width: 36
                        height: 36
                        url: comment.record.avatar
                    }

                    Text {
                        id: name

                        anchors.left: face.right
                        anchors.leftMargin: 10
                        y: 12
                        text: comment.record.nickname
                        textFormat: Text.PlainText
                        font: Theme.font(13, true)
                        color: Theme.textSecondary
                    }

                    Text {
                        objectName: "commentTime"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        y: 12
                        text: comment.record.time
                        font: Theme.font(12)
                        color: comment.record.failed ? Theme.danger : Theme.textTertiary
                    }

                    Text {
                        id: text

                        anchors.left: name.left
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.top: name.bottom
                        anchors.topMargin: 4
                        text: comment.record.replyTo.length > 0 ? qsTr("回复@%1 :").arg(comment.record.replyTo) + comment.record.content : comment.record.content
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.font(15)
                        color: Theme.text
                    }

                    Rectangle {
                        anchors.left: name.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 1
                        color: Theme.separator
                    }

                    TapHandler {
                        id: commentTap

                        onTapped: screen.chosenRow = comment.row
                    }
                }
            }

            Rectangle {
                id: inputBar

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 50
                color: Theme.surface

                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.separator
                }

                KitTextField {
                    id: field

                    objectName: "commentField"
                    anchors.left: parent.left
                    anchors.leftMargin: Theme.margin
                    anchors.right: send.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    height: 34
                    placeholderText: qsTr("说点什么吧")
                    text: screen.detail.draft
                    maximumLength: 140
                    onTextEdited: screen.detail.draft = text
                    onAccepted: screen.detail.sendDraft()
                }

                Text {
                    id: send

                    objectName: "commentSend"
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.margin
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("发送")
                    font: Theme.font(15, true)
                    color: screen.detail.draft.trim().length > 0 ? Theme.accent : Theme.textTertiary
                    Accessible.role: Accessible.Button
                    Accessible.name: text

                    TapHandler {
                        onTapped: screen.detail.sendDraft()
                    }
                }
            }

            // The actions of the chosen comment, over a veil.
            Rectangle {
                anchors.fill: parent
                color: Theme.scrim
                visible: screen.chosenRow >= 0

                TapHandler {
                    onTapped: screen.chosenRow = -1
                }

                Column {
                    anchors.bottom: parent.bottom
                    width: parent.width

                    Repeater {
                        model: screen.chosenRow >= 0 ? screen.detail.actionsFor(screen.chosenRow).concat([qsTr("取消")]) : []

                        delegate: Rectangle {
                            required property string modelData
                            required property int index

                            objectName: "commentAction." + index
                            width: parent.width
                            height: Theme.sheetRowHeight
                            color: actionTap.pressed ? Theme.surfacePressed : Theme.surface
                            Accessible.role: Accessible.Button
                            Accessible.name: modelData

                            Text {
                                anchors.centerIn: parent
                                text: parent.modelData
                                font: Theme.body
                                color: parent.modelData === qsTr("删除评论") ? Theme.danger : Theme.text
                            }

                            Rectangle {
                                width: parent.width
                                height: 1
                                color: Theme.separator
                            }

                            TapHandler {
                                id: actionTap

                                onTapped: {
                                    const row = screen.chosenRow;
                                    screen.chosenRow = -1;
                                    screen.detail.choose(row, parent.modelData);
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        z: 3
        active: screen.detail !== null && screen.detail.feedActions.moreMenu !== null
        sourceComponent: PhotoMoreSheet {
            menu: screen.detail.feedActions.moreMenu
        }
    }
}
