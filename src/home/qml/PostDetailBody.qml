import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// The post detail's content: the post and its comments, the bar to write one, and the chosen comment's actions.
Item {
    id: body

    required property CKBaseViewController controller
    readonly property ZRDetailViewController detail: controller as ZRDetailViewController
    property int chosenRow: -1

    CKBasePagedTableView {
        id: list

        objectName: "commentList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: inputBar.top
        pages: body.detail.comments

        header: FeedCardView {
            readonly property PostDetailBody owner: ListView.view.parent as PostDetailBody

            width: ListView.view.width
            record: owner.detail.post
            row: -1
            actions: owner.detail.feedActions
        }

        delegate: Rectangle {
            id: comment

            required property var record
            required property int row
            readonly property PostDetailBody owner: ListView.view.parent as PostDetailBody

            objectName: "comment." + row
            width: ListView.view.width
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
                objectName: "commentAvatar"
                Accessible.role: Accessible.Button
                Accessible.name: comment.record.nickname

                // The avatar's tap is its own; the row's tap does not follow it.
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: comment.owner.detail.clickIcon(comment.row)
                }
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
                id: time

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
                anchors.right: time.left
                anchors.rightMargin: 10
                anchors.top: name.bottom
                anchors.topMargin: 4
                text: comment.record.text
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

                onTapped: comment.owner.chosenRow = comment.row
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
            text: body.detail.draft
            maximumLength: 140
            onTextEdited: body.detail.draft = text
            onAccepted: body.detail.sendDraft()
        }

        Text {
            id: send

            objectName: "commentSend"
            anchors.right: parent.right
            anchors.rightMargin: Theme.margin
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("发送")
            font: Theme.font(15, true)
            color: body.detail.canSend ? Theme.accent : Theme.textTertiary
            Accessible.role: Accessible.Button
            Accessible.name: text

            TapHandler {
                onTapped: body.detail.sendDraft()
            }
        }
    }

    // The actions of the chosen comment, over a veil.
    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        visible: body.chosenRow >= 0

        TapHandler {
            onTapped: body.chosenRow = -1
        }

        Column {
            anchors.bottom: parent.bottom
            width: parent.width

            Repeater {
                model: body.chosenRow >= 0 ? body.detail.sheetFor(body.chosenRow) : []

                delegate: Rectangle {
                    id: action

                    required property var modelData
                    required property int index
                    // The sheet's column stands on the veil over the content.
                    readonly property PostDetailBody owner: parent.parent.parent as PostDetailBody

                    objectName: "commentAction." + index
                    width: parent.width
                    height: Theme.sheetRowHeight
                    color: actionTap.pressed ? Theme.surfacePressed : Theme.surface
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title

                    Text {
                        anchors.centerIn: parent
                        text: action.modelData.title
                        font: Theme.body
                        color: action.modelData.danger ? Theme.danger : Theme.text
                    }

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.separator
                    }

                    TapHandler {
                        id: actionTap

                        onTapped: {
                            const row = action.owner.chosenRow;
                            action.owner.chosenRow = -1;
                            action.owner.detail.choose(row, action.modelData.title);
                        }
                    }
                }
            }
        }
    }
}
