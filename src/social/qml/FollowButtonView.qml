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
    visible: !button.hidden
    color: button.followed ? "transparent" : Theme.accent
    border.width: button.followed ? 1 : 0
    border.color: Theme.separator
    opacity: button.loading ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: button.text

    Text {
        anchors.centerIn: parent
        text: pill.button.followed ? pill.button.text : "+ " + pill.button.text
        font: Theme.font(13, !pill.button.followed)
        color: pill.button.followed ? Theme.textSecondary : Theme.textOnAccent
    }

    TapHandler {
        onTapped: pill.button.attentionUser()
    }
}
