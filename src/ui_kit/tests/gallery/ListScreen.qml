pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit

KitScreen {
    id: screen

    CKBasePagedTableView {
        id: people

        objectName: "peopleList"
        anchors.fill: parent
        pages: screen.controller.people
        Component.onCompleted: pages.loadInitialData()

        // Reaches the screen by id, which a header of the list's own could not in a bound file.
        boundHeader: Text {
            objectName: "peopleHeader"
            height: 36
            leftPadding: Theme.margin
            verticalAlignment: Text.AlignVCenter
            text: qsTr("%1 · %2").arg(screen.controller.title).arg(people.count)
            font: Theme.caption
            color: Theme.textSecondary
        }

        delegate: Rectangle {
            id: row

            required property var record
            required property int row

            width: people.width
            height: 72
            color: tap.pressed ? Theme.surfacePressed : Theme.surface

            TapHandler {
                id: tap
            }

            ZRLiveUserView {
                id: face

                x: Theme.margin
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                url: row.record.avatar
                verifiedType: row.record.verified
                bigBadge: false
            }

            Column {
                anchors.left: face.right
                anchors.leftMargin: 12
                anchors.right: follow.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Row {
                    spacing: 6

                    Text {
                        text: row.record.nickname
                        textFormat: Text.PlainText
                        font: Theme.font(15, true)
                        color: Theme.text
                        elide: Text.ElideRight
                    }

                    ArtImage {
                        anchors.verticalCenter: parent.verticalCenter
                        height: 14
                        width: 28 + String(row.record.level).length * 6
                        artName: Art.gradeBadge(row.record.level)
                    }
                }

                RichText {
                    width: parent.width
                    source: row.record.intro
                    font: Theme.font(13)
                    color: Theme.textSecondary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }

            PillButton {
                id: follow

                objectName: "follow" + row.row
                anchors.right: parent.right
                anchors.rightMargin: Theme.margin
                anchors.verticalCenter: parent.verticalCenter
                compact: true
                outlined: row.row % 3 === 0
                text: row.row % 3 === 0 ? qsTr("已关注") : qsTr("关注")
            }

            Rectangle {
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.leftMargin: 75
                anchors.right: parent.right
                height: 1
                color: Theme.separator
            }
        }
    }
}
