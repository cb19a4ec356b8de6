import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// The pill that follows or unfollows a member; it draws the relation its button holds.
Rectangle {
    id: pill

    required property ZRFollowButton button

    objectName: "followButton"
    implicitWidth: 64
    implicitHeight: 28
    radius: height / 2
    // The button can go before the pill does, as when the card that holds it closes.
    readonly property bool followed: button !== null && button.followed

    visible: button !== null && !button.hidden
    color: followed ? "transparent" : Theme.accent
    border.width: followed ? 1 : 0
    border.color: Theme.separator
    opacity: button !== null && button.loading ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: button !== null ? button.text : ""

    Text {
        anchors.centerIn: parent
        text: pill.button === null ? "" : pill.followed ? pill.button.text : "+ " + pill.button.text
        font: Theme.font(13, !pill.followed)
        color: pill.followed ? Theme.textSecondary : Theme.textOnAccent
    }

    TapHandler {
        onTapped: {
            if (pill.button)
                pill.button.attentionUser();
        }
    }
}
