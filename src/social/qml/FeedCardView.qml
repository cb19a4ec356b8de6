import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// One post of a feed: its author, its picture with the live or replay mark, its text and counts. It only shows the
// card map of its post; with `actions` its controls like, share and open the more menu, else taps go to `opened`.
Rectangle {
    id: card

    required property var record
    required property int row

    readonly property bool isPhoto: record.kind === "photo"
    property FeedItemActions actions: null
    /// False for a card whose comment count is shown but takes no tap.
    property bool commentsTakeTaps: true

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
                    text: card.record.stamp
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
                onTapped: card.actions ? card.actions.iconButtonTag(card.record) : card.authorTapped(card.row)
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
                visible: card.record.mark.length > 0

                Text {
                    id: markText

                    anchors.centerIn: parent
                    text: card.record.mark
                    font: Theme.font(12, true)
                    color: Theme.textOnAccent
                }
            }

            TapHandler {
                onTapped: eventPoint => {
                    if (!card.actions) {
                        card.opened(card.row);
                        return;
                    }
                    if (!card.isPhoto) {
                        card.actions.playerButtonTap(card.record);
                        return;
                    }
                    // Every tap on a photo is a like, with a heart where the finger was.
                    const at = eventPoint.position;
                    if (card.actions.likeTap(card.record, at.y + header.height))
                        hearts.fly(at.x, at.y);
                }
            }

            // While a photo downloads: how much of it has come.
            CircularProgress {
                objectName: "feedCardLoading"
                x: (parent.width - width) / 2
                y: (parent.height - height) / 2
                width: 60
                height: 60
                visible: card.isPhoto && download.loading
                progress: download.progress

                ImageLoading {
                    id: download

                    url: picture.url
                }
            }

            FlyingHeart {
                id: hearts

                anchors.fill: parent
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
                    objectName: "feedCardLike"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("赞 %1").arg(card.record.praise)
                    font: Theme.font(13)
                    color: card.record.liked ? Theme.accent : Theme.textSecondary
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("赞")

                    TapHandler {
                        // A replay likes from its button; on a photo the button is part of the body, so a tap on
                        // it likes as a tap on the picture does, with its heart rising from the picture's foot.
                        enabled: card.actions !== null && (card.record.kind === "replay" || card.isPhoto)
                        onTapped: eventPoint => {
                            if (!card.isPhoto) {
                                card.actions.likeButtonTap(card.record);
                                return;
                            }
                            const at = parent.mapToItem(hearts, eventPoint.position.x, 0);
                            if (card.actions.likeTap(card.record, header.height + picture.height))
                                hearts.fly(at.x, hearts.height - 24);
                        }
                    }
                }

                Text {
                    objectName: "feedCardComments"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("评论 %1").arg(card.record.comments)
                    font: Theme.font(13)
                    color: Theme.textSecondary

                    TapHandler {
                        enabled: card.commentsTakeTaps
                        onTapped: card.actions ? card.actions.commentButtonTag(card.record) : card.opened(card.row)
                    }
                }
            }

            Text {
                objectName: "feedCardShare"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.bottom: parent.bottom
                height: 40
                verticalAlignment: Text.AlignVCenter
                visible: card.actions !== null && card.record.kind !== "live"
                text: card.record.shareLabel
                font: Theme.font(13)
                color: Theme.textSecondary
                Accessible.role: Accessible.Button
                Accessible.name: text

                TapHandler {
                    onTapped: card.actions.shareButtonTag(card.record)
                }
            }
        }
    }
}
