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

    objectName: "followButton"
    implicitWidth: 64
    implicitHeight: 28
    radius: height / 2
    visible: button !== null && !button.hidden
    color: followed ? "transparent" : Theme.accent
    border.width: followed ? 1 : 0
    border.color: Theme.separator
    opacity: button !== null && button.loading ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: text

    Text {
        anchors.centerIn: parent
        text: pill.followed ? pill.text : "+ " + pill.text
        font: Theme.font(13, !pill.followed)
        color: pill.followed ? Theme.textSecondary : Theme.textOnAccent
    }

    TapHandler {
        onTapped: if (pill.button)
            pill.button.attentionUser()
    }
}
