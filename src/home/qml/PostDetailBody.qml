pragma ComponentBehavior: Bound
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

        // The post, then a clear gap of 10 points over the comments.
        boundHeader: Item {
            height: post.height + 10

            FeedCardView {
                id: post

                width: parent.width
                record: body.detail.post
                row: -1
                detail: true
                actions: body.detail.feedActions
            }
        }

        delegate: Rectangle {
            id: comment

            required property var record
            required property int row

            objectName: "comment." + row
            width: list.width
            // Measured with the comment when it joined the list.
            height: record.rowHeight
            color: commentTap.pressed ? Theme.surfacePressed : Theme.surface
            Accessible.role: Accessible.Button
            Accessible.name: record.nickname + " " + record.content

            ZRLiveUserView {
                id: face

                x: 10
                y: 16
                width: 36
                height: 36
                url: comment.record.avatar
                objectName: "commentAvatar"
                Accessible.role: Accessible.Button
                Accessible.name: comment.record.nickname

                // The avatar's tap is its own; the row's tap does not follow it.
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: body.detail.clickIcon(comment.row)
                }
            }

            Text {
                objectName: "commentName"
                x: 65
                y: 16
                width: time.x - 20 - x
                height: 20
                verticalAlignment: Text.AlignVCenter
                text: comment.record.nickname
                textFormat: Text.PlainText
                font: Theme.font(15)
                color: "#767676"
                elide: Text.ElideRight
            }

            Text {
                id: time

                objectName: "commentTime"
                x: comment.width - 12 - width
                y: 16
                width: comment.record.timeWidth
                height: 20
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignRight
                text: comment.record.time
                textFormat: Text.PlainText
                font: Theme.font(12)
                color: "#888888"
            }

            Text {
                objectName: "commentText"
                x: 65
                y: 41
                width: comment.record.contentWidth
                height: comment.record.rowHeight - 46
                text: comment.record.richText
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font: Theme.font(15)
                color: "#181615"
                linkColor: Theme.link
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(metrics.ascent + metrics.descent + 4)

                FontMetrics {
                    id: metrics

                    font: Theme.font(15)
                }
            }

            Rectangle {
                width: parent.width
                anchors.bottom: parent.bottom
                height: 0.5
                color: "#dddddd"
            }

            TapHandler {
                id: commentTap

                onTapped: body.chosenRow = comment.row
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

                    objectName: "commentAction." + index
                    width: body.width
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
                            const row = body.chosenRow;
                            body.chosenRow = -1;
                            body.detail.choose(row, action.modelData.title);
                        }
                    }
                }
            }
        }
    }
}
