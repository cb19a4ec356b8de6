import QtQuick
import Chengyutai.UiKit

// A member's round avatar with a verification badge at its lower right, or a rank medal or level on it.
Item {
    id: avatar

    property string url
    // Empty picks the default for the size.
    property string placeholder: ""
    property int verifiedType: 0
    property bool bigBadge: width > 50
    property bool whiteBorder: true
    property int rankMark: 0
    property int level: 0
    // Where the badge's bottom edge sits, from the avatar's bottom; -8 lifts it by 8 points.
    property real badgeOffset: 0
    property bool ring: false
    readonly property bool medal: rankMark >= 1 && rankMark <= 3
    readonly property string badgeName: {
        if (medal)
            return Art.rankMedal(rankMark);
        if (level > 0)
            return Art.levelBand(level);
        return Art.verificationBadge(verifiedType, bigBadge, whiteBorder);
    }

    // The avatar view's calls, for views that set it up step by step.
    function updateWithURL(address) {
        avatar.placeholder = "";
        avatar.url = address;
    }

    // A member record: anything with an `avatar` address.
    function updateWithUser(user) {
        avatar.placeholder = "";
        avatar.url = user && user.avatar ? user.avatar : "";
    }

    function setImageWithUrl(address, defaultImage) {
        avatar.placeholder = defaultImage || "ZRUserDefault";
        avatar.url = address;
    }

    function addVWithType(type, big, border) {
        avatar.verifiedType = type;
        avatar.bigBadge = big;
        avatar.whiteBorder = border;
    }

    function addRankMark(place) {
        avatar.rankMark = place;
    }

    function addLevel(value) {
        avatar.level = value;
    }

    function updateVImageConstrains(offset) {
        avatar.badgeOffset = offset;
    }

    implicitWidth: 44
    implicitHeight: 44
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("头像")

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.surface
        visible: avatar.ring
    }

    CachedImage {
        anchors.fill: parent
        anchors.margins: avatar.ring ? 2 : 0
        url: avatar.url
        round: true
        fillMode: Image.PreserveAspectFit
        placeholder: avatar.placeholder.length > 0 ? avatar.placeholder : (avatar.width > 50 ? "ZRUserDefaultBig" : "ZRUserDefault")
    }

    ArtImage {
        readonly property bool band: avatar.level > 0 && !avatar.medal

        objectName: "avatarBadge"
        artName: avatar.badgeName
        visible: artName.length > 0
        width: avatar.medal ? Math.round(avatar.width * 0.42) : (band ? Math.round(avatar.width * 0.62) : (avatar.bigBadge ? 18 : 12))
        height: band ? Math.round(width * 16 / 28) : width
        x: band ? (avatar.width - width) / 2 : avatar.width - width * 0.92
        y: avatar.height - height + avatar.badgeOffset + (band ? height / 2 : 0)
    }
}
