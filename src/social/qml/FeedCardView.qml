import QtQuick
import Chengyutai.UiKit

// One post of a feed: its author, its picture with the live or replay mark, its text and counts. It only shows the
// card map of its post; taps go to `opened`.
Rectangle {
    id: card

    required property var record
    required property int row

    readonly property bool isPhoto: record.kind === "photo"

    signal opened(int row)
    signal authorTapped(int row)

    objectName: "feedCard." + row
    visible: record.kind.length > 0
    height: visible ? content.height + 7 : 0
    color: Theme.background
    Accessible.role: Accessible.Button
    Accessible.name: record.name + " " + record.text

    Rectangle {
        id: content

        width: parent.width
        height: header.height + picture.height + footer.height
        color: Theme.surface

        Item {
            id: header

            objectName: "feedCardAuthor"
            width: parent.width
            height: 56

            ZRLiveUserView {
                id: avatar

                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                url: card.record.avatar
                verifiedType: card.record.verified
            }

            Column {
                anchors.left: avatar.right
                anchors.leftMargin: 10
                anchors.right: audience.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    text: card.record.name
                    textFormat: Text.PlainText
                    font: Theme.font(15, true)
                    color: Theme.text
                    elide: Text.ElideRight
                }

                Text {
                    text: card.record.place.length > 0 ? card.record.time + "  " + card.record.place : card.record.time
                    textFormat: Text.PlainText
                    font: Theme.font(12)
                    color: Theme.textTertiary
                    visible: text.length > 0
                }
            }

            Text {
                id: audience

                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: card.record.audience
                textFormat: Text.PlainText
                font: Theme.font(13)
                color: Theme.textSecondary
            }

            TapHandler {
                onTapped: card.authorTapped(card.row)
            }
        }

        CachedImage {
            id: picture

            objectName: "feedCardPicture"
            anchors.top: header.bottom
            width: parent.width
            height: parent.width * card.record.pictureRatio
            url: card.record.cover
            placeholder: card.isPhoto ? "ZRPhotoImageDefault" : "ZRLiveImageDefault"

            Rectangle {
                x: 10
                y: 10
                width: markText.implicitWidth + 16
                height: 22
                radius: 11
                color: card.record.kind === "live" ? Theme.accent : Qt.rgba(0, 0, 0, 0.55)
                visible: card.record.kind === "live" || card.record.kind === "replay"

                Text {
                    id: markText

                    anchors.centerIn: parent
                    text: card.record.kind === "live" ? qsTr("直播中") : qsTr("回放")
                    font: Theme.font(12, true)
                    color: Theme.textOnAccent
                }
            }

            TapHandler {
                onTapped: card.opened(card.row)
            }
        }

        Item {
            id: footer

            anchors.top: picture.bottom
            width: parent.width
            height: (body.text.length > 0 ? body.height + 12 : 0) + 40

            Text {
                id: body

                x: 12
                y: 10
                width: parent.width - 24
                text: card.record.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.font(15)
                color: Theme.text
                visible: text.length > 0
            }

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.bottom: parent.bottom
                height: 40
                spacing: 20

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("赞 %1").arg(card.record.praise)
                    font: Theme.font(13)
                    color: Theme.textSecondary
                }

                Text {
                    objectName: "feedCardComments"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("评论 %1").arg(card.record.comments)
                    font: Theme.font(13)
                    color: Theme.textSecondary

                    TapHandler {
                        onTapped: card.opened(card.row)
                    }
                }
            }
        }
    }
}
