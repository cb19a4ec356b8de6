import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// The pill that follows or unfollows a member; it draws the relation its button holds. The button may go before
// the pill does (its owner is destroyed first): the pill then hides.
Rectangle {
    id: pill

    required property ZRFollowButton button
    readonly property bool followed: button !== null && button.followed
    readonly property string text: button !== null ? button.text : ""
    readonly property bool showsNext: button !== null && button.showsNext
    /// Over a dark picture: the followed state is drawn in white.
    property bool light: false

    objectName: "followButton"
    implicitWidth: showsNext ? 18 : 64
    implicitHeight: showsNext ? 30 : 28
    radius: showsNext ? 0 : height / 2
    visible: button !== null && !button.hidden
    color: followed ? "transparent" : Theme.accent
    border.width: followed && !showsNext ? 1 : 0
    border.color: light ? Qt.rgba(1, 1, 1, 0.7) : Theme.separator
    opacity: button !== null && button.loading ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: text

    ArtImage {
        objectName: "followNext"
        anchors.centerIn: parent
        width: 16
        height: 16
        visible: pill.showsNext
        artName: "ZRLiveNext"
    }

    Text {
        anchors.centerIn: parent
        visible: !pill.showsNext
        text: pill.followed ? pill.text : "+ " + pill.text
        font: Theme.font(13, !pill.followed)
        color: pill.followed && !pill.light ? Theme.textSecondary : Theme.textOnAccent
    }

    TapHandler {
        enabled: !pill.showsNext
        onTapped: if (pill.button)
            pill.button.attentionUser()
    }
}
