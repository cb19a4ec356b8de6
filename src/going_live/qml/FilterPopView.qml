pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.GoingLive

// The anchor's filter or camera menu over the room: a dark box above its button, closed by a tap anywhere else.
Item {
    id: menu

    // The menu may go before its view, when the live ends.
    required property ZRFilterPopView model
    readonly property bool cameraMenu: model !== null && model.cameraMenu

    objectName: cameraMenu ? "cameraMenu" : "filterMenu"
    anchors.fill: parent
    visible: opacity > 0
    opacity: model !== null && model.shown ? 1 : 0

    Behavior on opacity  {
        NumberAnimation {
            duration: 300
        }
    }

    MouseArea {
        objectName: "menuBackdrop"
        anchors.fill: parent
        onClicked: if (menu.model)
            menu.model.dismiss()
    }

    Item {
        x: parent.width - (menu.cameraMenu ? 222 : 175)
        y: parent.height - 40 - height
        width: 90
        height: box.height + 9

        Rectangle {
            id: box

            width: 90
            height: 48 * rows.count
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.9)

            Repeater {
                id: rows

                model: menu.model

                delegate: Item {
                    id: row

                    required property string title
                    required property string icon
                    required property bool selected
                    required property bool rowEnabled
                    required property int index

                    objectName: "menuRow" + index
                    y: 48 * index
                    width: 90
                    height: 48
                    opacity: rowEnabled ? 1 : 0.4
                    Accessible.name: title
                    Accessible.role: Accessible.Button

                    Rectangle {
                        visible: row.index > 0
                        width: parent.width
                        height: 0.5
                        color: Qt.rgba(159 / 255, 159 / 255, 159 / 255, 0.35)
                    }

                    ArtImage {
                        id: picture

                        x: menu.cameraMenu ? 15 : 18
                        width: 16
                        height: 16
                        anchors.verticalCenter: parent.verticalCenter
                        artName: row.icon
                    }

                    Text {
                        anchors.left: picture.right
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.title
                        font: Theme.font(15)
                        color: tap.pressed ? Qt.rgba(84 / 255, 84 / 255, 84 / 255, 1) : row.selected ? "white" : Qt.rgba(159 / 255, 159 / 255, 159 / 255, 1)
                    }

                    TapHandler {
                        id: tap

                        onTapped: if (menu.model)
                            menu.model.btnClick(row.index)
                    }
                }
            }
        }

        Canvas {
            x: (90 - 18) / 2
            y: box.height
            width: 18
            height: 9
            onPaint: {
                const context = getContext("2d");
                context.fillStyle = Qt.rgba(0, 0, 0, 0.9);
                context.beginPath();
                context.moveTo(0, 0);
                context.lineTo(18, 0);
                context.lineTo(9, 9);
                context.closePath();
                context.fill();
            }
        }
    }
}
