import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// A message of the server in front of the viewer: a round picture standing out of a white panel, its text and one
// button. The dim mask takes every touch around the panel; only the button closes it.
Item {
    id: view

    required property SystemInfoPanel panel
    readonly property bool up: panel !== null && panel.up
    // How far the sheet is out, from 0 (below the room) to 1. The slide follows this alone, so the room's first
    // layout, which gives the view its height, moves no hidden sheet across it.
    property real reveal: up ? 1 : 0

    objectName: "systemInfoPanel"
    visible: reveal > 0 || mask.opacity > 0

    Behavior on reveal  {
        id: slide

        NumberAnimation {
            duration: 300
            easing.type: Easing.OutCubic
        }
    }

    Connections {
        target: view.panel
        // A message over one already up slides in again from below, its mask from clear.
        function onPresented() {
            slide.enabled = false;
            fade.enabled = false;
            view.reveal = 0;
            mask.opacity = 0;
            slide.enabled = true;
            fade.enabled = true;
            view.reveal = Qt.binding(() => view.up ? 1 : 0);
            mask.opacity = Qt.binding(() => view.up ? 1 : 0);
        }
    }

    Rectangle {
        id: mask

        anchors.fill: parent
        color: "#4d000000"
        opacity: view.up ? 1 : 0

        Behavior on opacity  {
            id: fade

            NumberAnimation {
                duration: 300
            }
        }
        // Touches outside the panel go nowhere.
        MouseArea {
            anchors.fill: parent
            enabled: view.up
        }
    }

    Item {
        id: sheet

        width: parent.width
        height: 202
        y: parent.height - view.reveal * height

        Rectangle {
            y: 37
            width: parent.width
            height: parent.height - 37
            color: "white"
        }

        Rectangle {
            width: 75
            height: 75
            radius: height / 2
            anchors.horizontalCenter: parent.horizontalCenter
            color: "white"

            // The placeholder stays inside the circle until the picture comes.
            Rectangle {
                anchors.centerIn: parent
                width: 69
                height: 69
                radius: height / 2
                color: "#f4f4f4"

                ArtImage {
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    artName: "ZRPhotoImageDefault"
                    visible: !picture.loaded
                }
            }
            CachedImage {
                id: picture

                objectName: "systemInfoPicture"
                anchors.centerIn: parent
                width: 69
                height: 69
                round: true
                placeholder: ""
                url: view.panel ? view.panel.picture : ""
            }
        }

        Text {
            objectName: "systemInfoText"
            x: 20
            y: 89
            width: parent.width - 40
            height: 44
            clip: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            color: Qt.rgba(24 / 255, 23 / 255, 22 / 255, 1)
            font: Theme.font(15)
            textFormat: Text.PlainText
            text: view.panel ? view.panel.message : ""
        }

        Rectangle {
            objectName: "systemInfoButton"
            width: 286
            height: 35
            radius: 8
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            color: tap.pressed ? Qt.darker("#ff6826", 1.1) : "#ff6826"
            Accessible.role: Accessible.Button
            Accessible.name: title.text.length > 0 ? title.text : qsTr("确定")

            Text {
                id: title

                anchors.centerIn: parent
                color: "white"
                font: Theme.font(15)
                textFormat: Text.PlainText
                text: view.panel ? view.panel.buttonTitle : ""
            }
            TapHandler {
                id: tap

                onTapped: view.panel.confirm()
            }
        }
    }
}
