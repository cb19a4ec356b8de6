import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// One post of a feed: a top bar with its author, its square picture with the live or replay mark, its text as rich
// text and, for replays and photos, a row of like, comment and share buttons. It only shows the card map of its
// post, whose heights were measured with the record; with `actions` its controls like, share and open the more
// menu, else taps go to `opened`.
Rectangle {
    id: card

    required property var record
    required property int row

    readonly property bool isPhoto: record.kind === "photo"
    readonly property bool isLive: record.kind === "live"
    readonly property bool isReplay: record.kind === "replay"
    readonly property bool hasButtons: isPhoto || isReplay
    // The post's own page: the whole text, and no gap below.
    property bool detail: false
    // Lists of one member's posts offer no follow.
    property bool hideFollow: false
    property FeedItemActions actions: null
    readonly property bool followShown: follow.visible
    /// False for a card whose comment count is shown but takes no tap.
    property bool commentsTakeTaps: true
    readonly property real side: width

    signal opened(int row)
    signal authorTapped(int row)

    // Buttons of the bottom row: an icon before a count or a word.
    component CardButton: Item {
        id: button

        property string icon
        property string text
        property color textColor: "#767676"

        signal tapped(point at)

        height: 45
        Accessible.role: Accessible.Button
        Accessible.name: text

        Row {
            anchors.centerIn: parent
            spacing: 6

            ArtImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                artName: button.icon
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: Theme.font(12)
                color: button.textColor
            }
        }

        TapHandler {
            onTapped: eventPoint => button.tapped(eventPoint.position)
        }
    }

    objectName: "feedCard." + row
    visible: record.kind.length > 0
    height: visible ? content.height + (detail ? 0 : 7) : 0
    color: Theme.background
    Accessible.role: Accessible.Button
    Accessible.name: record.name + " " + record.text

    Item {
        id: content

        width: parent.width
        height: card.detail ? card.record.fullHeight : card.record.height

        Rectangle {
            id: topBar

            objectName: "feedCardAuthor"
            width: parent.width
            height: 54
            color: Theme.surface

            ZRLiveUserView {
                x: 15
                y: 10
                width: 36
                height: 36
                url: card.record.avatar
                verifiedType: card.record.verified
                bigBadge: false
                whiteBorder: true
            }

            Text {
                objectName: "feedCardName"
                x: 66
                y: card.isPhoto ? (card.followShown ? 8 : 17) : (card.isLive && card.record.place.length === 0 ? 17 : 8)
                width: card.side - (card.followShown ? 150 : 180)
                height: 20
                verticalAlignment: Text.AlignVCenter
                text: card.record.name
                textFormat: Text.PlainText
                font: Theme.font(15)
                color: "#3a3a3f"
                elide: Text.ElideRight
            }

            // Under the name: where a live is, when a replay was made, or a photo's time beside its follow button.
            Text {
                objectName: "feedCardStamp"
                x: 66
                y: 28
                width: card.isPhoto ? 100 : card.side - 180
                height: 20
                verticalAlignment: Text.AlignVCenter
                visible: card.isPhoto ? card.followShown : text.length > 0
                text: card.isLive ? card.record.place : card.record.time
                textFormat: Text.PlainText
                font: Theme.font(12)
                color: "#9f9f9f"
                elide: Text.ElideRight
            }

            // At the bar's right end: a live's audience, a replay's views, or a photo's time when nothing else is
            // there.
            Text {
                objectName: "feedCardAudience"
                x: card.side - (card.isPhoto ? 20 : 15) - width
                y: 17
                width: 100
                height: 20
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                visible: !card.followShown
                text: card.isPhoto ? card.record.time : card.record.audience
                textFormat: Text.PlainText
                font: Theme.font(12)
                color: card.isLive ? Qt.rgba(249 / 255, 116 / 255, 58 / 255, 1) : (card.isReplay ? "#888888" : "#9f9f9f")
            }

            // Over the avatar and the name.
            Item {
                width: 100
                height: 50

                TapHandler {
                    onTapped: card.actions ? card.actions.iconButtonTag(card.record) : card.authorTapped(card.row)
                }
            }

            ZRFollowButton {
                id: followState

                memberid: card.record.memberid
                isfocus: card.record.isfocus
            }

            // A photo's author may be followed from it; the button goes once he is.
            FollowButtonView {
                id: follow

                objectName: "feedCardFollow"
                x: card.side - 17 - width
                anchors.verticalCenter: parent.verticalCenter
                width: 45
                height: 30
                visible: card.isPhoto && !card.hideFollow && !card.record.own && !followState.hidden && !followState.followed
                button: followState
            }
        }

        CachedImage {
            id: picture

            objectName: "feedCardPicture"
            y: topBar.height
            width: card.side
            height: card.side
            url: card.record.cover
            placeholder: card.isPhoto ? "ZRPhotoImageDefault" : "ZRLiveImageDefault"

            ArtImage {
                objectName: "feedCardMark"
                x: card.side - (card.isLive ? 9 : 7) - width
                y: 12
                width: card.isLive ? 61 : 52
                height: 22
                visible: card.isLive || card.isReplay
                artName: card.isLive ? "ZRHomeLiveMark" : "ZRRewindMark"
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
                    if (card.actions.likeTap(card.record, at.y + topBar.height))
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

        Rectangle {
            id: below

            y: picture.y + picture.height
            width: card.side
            height: content.height - y
            color: Theme.surface

            // A photo's text that needs more than two lines shows two in a feed.
            readonly property bool clipped: card.isPhoto && !card.detail && card.record.clipped

            Text {
                objectName: "feedCardText"
                x: 15
                y: card.isLive ? 13 : 15
                width: card.side - 30
                height: card.record.textHeight
                visible: !below.clipped && card.record.text.length > 0
                text: card.record.richText
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font: Theme.font(15)
                color: "#181716"
                linkColor: Theme.link
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(metrics.ascent + metrics.descent + 4)
                onLinkActivated: link => {
                    if (card.actions)
                        card.actions.topicTapped(card.record, link);
                }

                FontMetrics {
                    id: metrics

                    font: Theme.font(15)
                }
            }

            Text {
                objectName: "feedCardClipped"
                x: 10
                y: 15
                width: card.side - 20
                height: 44
                visible: below.clipped
                text: card.record.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: 22
                font: Theme.font(15)
                color: "#181716"
            }

            // Above the buttons of a photo with a text: a dotted rule, a point on and two off.
            Image {
                objectName: "feedCardRule"
                x: 15
                y: below.height - 44 - 2
                width: card.side - 30
                height: 2
                visible: card.isPhoto && card.record.desc.length > 0
                source: "image://art/ZRDottedRule"
                sourceSize.width: 3
                sourceSize.height: 2
                fillMode: Image.TileHorizontally
                horizontalAlignment: Image.AlignLeft
            }

            Item {
                y: below.height - 45
                width: card.side
                height: 45
                visible: card.hasButtons

                CardButton {
                    id: like

                    objectName: "feedCardLike"
                    width: card.side / 3 - 0.5
                    icon: card.record.liked ? "ZRLikeSelectButton" : "ZRLikeButton"
                    text: card.record.praise
                    textColor: card.record.liked ? "#f9743a" : "#767676"
                    Accessible.name: qsTr("赞")
                    // A replay likes from its button; on a photo the button is part of the body, so a tap on it
                    // likes as a tap on the picture does, with its heart rising from the picture's foot.
                    enabled: card.actions !== null
                    onTapped: at => {
                        if (!card.isPhoto) {
                            card.actions.likeButtonTap(card.record);
                            return;
                        }
                        const from = like.mapToItem(hearts, at.x, 0);
                        if (card.actions.likeTap(card.record, topBar.height + picture.height))
                            hearts.fly(from.x, hearts.height - 24);
                    }
                }

                CardButton {
                    id: comments

                    objectName: "feedCardComments"
                    width: like.width
                    x: like.width + 1
                    icon: "ZRDetailNoComment"
                    text: card.record.comments
                    Accessible.name: qsTr("评论")
                    onTapped: {
                        if (!card.commentsTakeTaps)
                            return;
                        if (card.actions)
                            card.actions.commentButtonTag(card.record);
                        else
                            card.opened(card.row);
                    }
                }

                CardButton {
                    objectName: "feedCardShare"
                    width: like.width
                    x: comments.x + comments.width + 1
                    visible: card.actions !== null
                    icon: card.record.own ? "ZRPhotoMore" : "ZRShare"
                    text: card.record.shareLabel
                    onTapped: card.actions.shareButtonTag(card.record)
                }

                // At the right edges of the like and the comment buttons.
                Rectangle {
                    x: like.x + like.width
                    y: 15
                    width: 1
                    height: 15
                    color: "#dddddd"
                }

                Rectangle {
                    x: comments.x + comments.width
                    y: 15
                    width: 1
                    height: 15
                    color: "#dddddd"
                }
            }
        }
    }
}
