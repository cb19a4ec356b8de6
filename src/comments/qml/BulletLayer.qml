pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// Paid bullets flying from the right edge to the left on two lanes; a tap on a bullet's avatar opens its card.
Item {
    id: root

    required property ZRBulletQueue bullets
    // Where lane 0 flies, from the top of this layer.
    property real laneTop: 330

    objectName: "bulletLayer"

    Repeater {
        model: root.bullets

        delegate: Item {
            id: bullet

            required property int index
            required property int lane
            required property string text
            required property string nickname
            required property string avatar
            required property string badge
            required property string levelIcon
            required property real bulletWidth
            required property int duration

            objectName: "bullet"
            y: root.laneTop + lane * 40
            width: bulletWidth
            height: 35

            NumberAnimation on x  {
                from: root.width + 50
                to: -(root.width + 10)
                duration: bullet.duration
                running: true
            }

            Rectangle {
                x: 7.5
                y: parent.height - 20
                width: pill.implicitWidth
                height: 20
                radius: 10
                color: CommentsStyle.bulletPill

                Text {
                    id: pill

                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 32
                    rightPadding: 10
                    text: bullet.text
                    textFormat: Text.PlainText
                    font: Theme.font(13, true)
                    color: CommentsStyle.ink
                }
            }

            Row {
                x: 40
                y: -3
                spacing: 5

                Text {
                    text: bullet.nickname
                    textFormat: Text.PlainText
                    font: Theme.font(13)
                    color: "white"
                    style: Text.Raised
                    styleColor: Qt.rgba(4 / 255, 0, 0, 0.2)
                }

                ArtImage {
                    width: 35
                    height: 15
                    artName: bullet.levelIcon
                }
            }

            Rectangle {
                width: 35
                height: 35
                radius: 17.5
                color: "transparent"
                border.width: 2
                border.color: CommentsStyle.bulletPill

                CachedImage {
                    objectName: "bulletAvatar"
                    anchors.fill: parent
                    anchors.margins: 2
                    url: bullet.avatar
                    placeholder: "ZRUserDefault"
                    round: true
                    Accessible.role: Accessible.Button
                    Accessible.name: bullet.nickname

                    TapHandler {
                        onTapped: root.bullets.avatarTapped(bullet.index)
                    }
                }

                ArtImage {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: 12
                    height: 12
                    artName: bullet.badge
                    visible: bullet.badge.length > 0
                }
            }
        }
    }
}
