import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// A fan: who, "关注了你", when, and the button that follows him back (the arrow once he is followed).
Rectangle {
    id: cell

    required property var record
    required property int row
    property string namePrefix: "fanRow."

    signal tapped(int row)

    objectName: namePrefix + row
    height: 58
    color: tap.pressed ? Theme.surfacePressed : "#ffffff"
    Accessible.role: Accessible.Button
    Accessible.name: record.nickname

    TapHandler {
        id: tap

        // The follow button answers its own taps; it may have changed its size by the time this one ends.
        property bool onButton: false

        onPressedChanged: {
            if (pressed)
                onButton = followView.visible && followView.contains(followView.mapFromItem(null, point.scenePosition));
        }
        onTapped: {
            if (!onButton)
                cell.tapped(cell.row);
        }
    }

    ZRFollowButton {
        id: follow

        memberid: cell.record.memberid
        isfocus: cell.record.isfocus
        changeNext: true
    }

    ZRLiveUserView {
        id: avatar

        x: 15
        anchors.verticalCenter: parent.verticalCenter
        width: 35
        height: 35
        url: cell.record.avatar
        verifiedType: cell.record.ytypevt
        bigBadge: false
    }

    Row {
        id: names

        anchors.left: avatar.right
        anchors.leftMargin: 12
        y: 12
        spacing: 5

        Text {
            objectName: "fanName"
            width: Math.min(implicitWidth, followView.x - names.x - 80)
            text: cell.record.nickname
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.font(15)
            color: "#181716"
        }

        Text {
            text: qsTr("关注了你")
            font: Theme.font(15)
            color: "#9f9f9f"
        }
    }

    Text {
        anchors.left: names.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        text: cell.record.time
        textFormat: Text.PlainText
        font: Theme.font(12)
        color: "#9f9f9f"
    }

    FollowButtonView {
        id: followView

        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        button: follow
    }

    Rectangle {
        x: 15
        anchors.bottom: parent.bottom
        width: parent.width - x
        height: 0.5
        color: "#dddddd"
    }
}
