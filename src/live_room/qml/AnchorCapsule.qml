import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The anchor's capsule at the top left: avatar, name and how many watch now.
Rectangle {
    id: capsule

    required property LiveVisit visit
    property bool showsCount: true

    signal tapped

    objectName: "anchorCapsule"
    implicitWidth: Math.min(row.implicitWidth + 10, 170)
    implicitHeight: 40
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: "#59000000"

    TapHandler {
        onTapped: capsule.tapped()
    }

    Row {
        id: row

        x: 3
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        ZRLiveUserView {
            width: 34
            height: 34
            url: capsule.visit ? capsule.visit.anchorAvatar : ""
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(Math.max(nameText.implicitWidth, countText.implicitWidth), 110)

            Text {
                id: nameText

                objectName: "anchorName"
                width: parent.width
                elide: Text.ElideRight
                color: "white"
                font: Theme.caption
                textFormat: Text.PlainText
                text: capsule.visit ? capsule.visit.anchorName : ""
            }
            Text {
                id: countText

                objectName: "onlineCount"
                visible: capsule.showsCount
                color: "#ccffffff"
                font.family: Theme.fontFamily
                font.pixelSize: 10
                text: qsTr("%1人").arg(capsule.visit ? capsule.visit.online : 0)
            }
        }
    }
}
