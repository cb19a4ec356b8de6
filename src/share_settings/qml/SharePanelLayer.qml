import QtQuick
import Chengyutai.UiKit
import Chengyutai.ShareSettings

// The share panel that is up, over the whole window: a dimmed backdrop and the sheet of five targets that slides up
// from the bottom edge.
Item {
    id: shareLayer

    readonly property ZRLiveSharePanel panel: SharePanelHost.panel
    readonly property bool up: panel !== null && panel.shown
    // The button size and spacing follow the screen's height, as on a phone.
    readonly property real buttonSize: Theme.widthWith6Width(Theme.screenHeight > 568 ? 50 : 48)
    readonly property real step: (Theme.screenHeight > 568 ? 50 : 48) + 21
    readonly property real leftMargin: Theme.widthWith6Width(Theme.screenHeight > 667 ? 40 : 20)
    property real openness: up ? 1 : 0

    objectName: "sharePanelLayer"
    visible: panel !== null
    Behavior on openness  {
        NumberAnimation {
            duration: 300
            easing.type: Easing.OutCubic
            onRunningChanged: {
                if (!running && shareLayer.openness === 0 && shareLayer.panel)
                    shareLayer.panel.removed();
            }
        }
    }

    TapHandler {
        onTapped: shareLayer.panel.singTap()
    }

    // The backdrop and the sheet are made while a panel is there, not with the window: the layer's openness, which
    // slides the sheet, stays here, so the sheet still slides up and down.
    // The linter of Qt 6.4 does not follow the layer's id into the sheet that the loader makes, and a bound component
    // cannot be made by a loader there, so the sheet reads the layer by its id unchecked.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: shareLayer.panel !== null

        sourceComponent: Item {
            Rectangle {
                anchors.fill: parent
                color: "black"
                opacity: 0.3 * shareLayer.openness
            }

            Item {
                id: sheet

                objectName: "sharePanel"
                width: parent.width
                height: 200
                y: parent.height - height * shareLayer.openness

                // Taps on the sheet stay on it.
                TapHandler {
                }

                // Opaque, as the kit's sheets are: with no blur behind it, a see-through sheet shows the room's
                // comments and buttons through its own.
                Rectangle {
                    anchors.fill: parent
                    color: Theme.surface
                }

                Flickable {
                    width: parent.width
                    height: 150
                    contentWidth: shareLayer.leftMargin + 4 * shareLayer.step + shareLayer.buttonSize + 18
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Row {
                        x: shareLayer.leftMargin
                        y: 30
                        spacing: shareLayer.step - shareLayer.buttonSize

                        ShareTargetButton {
                            objectName: "shareTarget0"
                            size: shareLayer.buttonSize
                            artName: "ZRShareWeibo"
                            label: qsTr("微博")
                            onClicked: shareLayer.panel.btnClick(1000)
                        }
                        ShareTargetButton {
                            objectName: "shareTarget1"
                            size: shareLayer.buttonSize
                            artName: "ZRShareWeixi"
                            label: qsTr("微信")
                            onClicked: shareLayer.panel.btnClick(1001)
                        }
                        ShareTargetButton {
                            objectName: "shareTarget2"
                            size: shareLayer.buttonSize
                            artName: "ZRShareWeiXinFriends"
                            label: qsTr("朋友圈")
                            onClicked: shareLayer.panel.btnClick(1002)
                        }
                        ShareTargetButton {
                            objectName: "shareTarget3"
                            size: shareLayer.buttonSize
                            artName: "ZRShareQQ"
                            label: qsTr("QQ")
                            onClicked: shareLayer.panel.btnClick(1003)
                        }
                        ShareTargetButton {
                            objectName: "shareTarget4"
                            size: shareLayer.buttonSize
                            artName: "ZRShareQQZore"
                            label: qsTr("QQ空间")
                            onClicked: shareLayer.panel.btnClick(1004)
                        }
                    }
                }

                Rectangle {
                    x: 20
                    y: parent.height - 67
                    width: parent.width - 40
                    height: 0.5
                    color: Qt.rgba(137 / 255, 137 / 255, 137 / 255, 1)
                    visible: shareLayer.up
                }

                Text {
                    objectName: "shareCancel"
                    y: parent.height - 67
                    width: parent.width
                    height: 67
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("取消")
                    font: Theme.font(17)
                    color: Qt.rgba(248 / 255, 116 / 255, 60 / 255, 1)
                    opacity: cancelTap.pressed ? 0.6 : 1
                    Accessible.role: Accessible.Button
                    Accessible.name: text

                    TapHandler {
                        id: cancelTap

                        onTapped: shareLayer.panel.btnCancelClick()
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
