import QtQuick
import Chengyutai.UiKit

// The room's income badge: "金币：" and the coins the anchor has earned in this live.
Rectangle {
    id: badge

    property string count: "0"

    signal tapped

    height: 30
    width: Math.max(countLabel.implicitWidth, 78) + 33
    radius: 8
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("金币：") + badge.count

    Text {
        id: countLabel

        anchors.centerIn: parent
        font: Theme.font(15)
        textFormat: Text.StyledText
        text: "<font color=\"#ffb72e\">" + qsTr("金币：") + "</font><font color=\"#ffffff\">" + badge.count + "</font>"
    }

    TapHandler {
        onTapped: badge.tapped()
    }
}
