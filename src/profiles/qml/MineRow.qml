import QtQuick
import Chengyutai.UiKit

// One row of the me tab: icon, title and arrow, and at the right end its text, its picture, or the guards. The first
// row of a section has the section's gap above it.
Item {
    id: row

    required property string title
    required property string image
    required property string describeText
    required property string describeImageName
    required property var guards
    required property bool guardsShown
    required property int cellIndex
    required property bool lastInSection
    required property bool startsSection

    signal tapped(int cellIndex)

    objectName: "mineRow." + cellIndex
    height: (startsSection ? 10 : 0) + face.height
    Accessible.role: Accessible.Button
    Accessible.name: title

    Rectangle {
        id: face

        anchors.bottom: parent.bottom
        width: parent.width
        height: 50
        color: tap.pressed ? Theme.surfacePressed : Theme.surface

        ArtImage {
            x: 25 - width / 2
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            artName: row.image
        }

        Text {
            x: 50
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width / 2
            text: row.title
            textFormat: Text.PlainText
            font: Theme.font(16)
            color: Theme.text
        }

        ArtImage {
            id: arrow

            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 13
            artName: "ZRTableViewCellRightArrow"
        }

        Text {
            objectName: "mineRowText"
            anchors.right: arrow.left
            anchors.rightMargin: 11.8
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * 0.4
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideLeft
            visible: row.describeText.length > 0
            text: row.describeText
            textFormat: Text.PlainText
            font: Theme.font(13)
            color: "#888888"
        }

        ArtImage {
            objectName: "mineRowImage"
            anchors.right: arrow.left
            anchors.rightMargin: 11.8
            anchors.verticalCenter: parent.verticalCenter
            width: 35
            height: 22
            visible: row.describeImageName.length > 0
            artName: row.describeImageName
        }

        // Left to right: the first, second and third guard.
        Row {
            objectName: "mineGuards"
            anchors.right: arrow.left
            anchors.rightMargin: 11.8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            visible: row.guardsShown

            Repeater {
                model: row.guards

                delegate: ZRLiveUserView {
                    required property var modelData

                    width: 34
                    height: 34
                    url: modelData.avatar
                    placeholder: "ZRLiveGuardDefault"
                    verifiedType: modelData.ytypevt
                    bigBadge: false
                    whiteBorder: true
                }
            }
        }

        Rectangle {
            x: 50
            anchors.bottom: parent.bottom
            width: parent.width - x
            height: 0.5
            color: "#dddddd"
            visible: !row.lastInSection
        }

        TapHandler {
            id: tap

            onTapped: row.tapped(row.cellIndex)
        }
    }
}
