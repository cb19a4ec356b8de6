pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.GoingLive

// The centre button's panel: a dome-topped sheet with "照片" and "直播" that slides up over a dimmed screen.
Item {
    id: chooser

    required property ZRPublishPhotoOrLive model

    // How far the panel is out, from 0 (below the screen) to 1. The slide follows this alone, so the first layout,
    // which gives the view its height, moves no hidden panel across the screen.
    property real reveal: model.shown ? 1 : 0
    // Whether the panel has come to rest, so that its buttons stand where they are drawn.
    readonly property bool settled: model.shown && reveal === 1

    objectName: "publishChooser"
    anchors.fill: parent
    visible: model.shown || reveal > 0

    Behavior on reveal  {
        NumberAnimation {
            duration: 300
            easing.type: Easing.OutCubic
        }
    }

    Rectangle {
        objectName: "chooserDim"
        anchors.fill: parent
        // Dimmed at once when it opens and clear at once when it closes; only the panel slides.
        color: "black"
        opacity: chooser.model.shown ? 0.3 : 0
    }

    MouseArea {
        objectName: "chooserBackdrop"
        width: parent.width
        height: parent.height - 221
        onClicked: chooser.model.dismiss()
    }

    Item {
        id: panel

        width: parent.width
        height: 221
        y: chooser.height - chooser.reveal * height

        // Taps on the panel between its buttons go nowhere, not to the screen below.
        MouseArea {
            anchors.fill: parent
        }

        // The top edge: an arc of a circle three panels high, touching the panel's top at its middle.
        Canvas {
            anchors.fill: parent
            onPaint: {
                const context = getContext("2d");
                const radius = 3 * height;
                context.reset();
                context.fillStyle = Qt.rgba(1, 1, 1, 0.96);
                context.beginPath();
                context.arc(width / 2, radius, radius, 0, Math.PI * 2);
                context.fill();
            }
        }

        Repeater {
            model: [{
                    "title": qsTr("照片"),
                    "icon": "ZRPhotoPhoto"
                }, {
                    "title": qsTr("直播"),
                    "icon": "ZRLivephoto"
                }]

            delegate: Item {
                id: choice

                required property var modelData
                required property int index

                readonly property int gap: Math.floor((chooser.width - 160) / 3)

                objectName: index === 0 ? "choosePhoto" : "chooseLive"
                x: gap + 30 + index * (gap + 80) - 40
                y: 100 - 40
                width: 80
                height: 120
                Accessible.name: modelData.title
                Accessible.role: Accessible.Button

                ArtImage {
                    width: 80
                    height: 80
                    artName: choice.modelData.icon
                }

                Text {
                    y: 80
                    width: 80
                    height: 40
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: choice.modelData.title
                    font: Theme.font(13)
                    color: "#181716"
                }

                TapHandler {
                    // Takes the touch for itself, so that the tile under the panel never sees it.
                    gesturePolicy: TapHandler.WithinBounds
                    onTapped: chooser.model.btnClick(choice.index)
                }
            }
        }

        IconButton {
            objectName: "chooserClose"
            x: parent.width / 2 - 40
            y: 10
            width: 80
            height: 40
            iconName: "ZRDeclineIn"
            iconSize: 20
            Accessible.name: qsTr("关闭")
            onClicked: chooser.model.dismiss()
        }
    }
}
