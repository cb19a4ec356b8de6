import QtQuick

// One preset amount of the combo button: an orange disc that blooms out to its place on the arc and folds back.
Rectangle {
    id: preset

    property int slot: 0
    property string title
    property bool bloomed: false
    property point centre
    // 130 degrees of arc, 60 points out, from the left and slightly below round to above.
    readonly property real angle: (25 + slot * 130 / 3 + 135) * Math.PI / 180
    signal tapped

    objectName: "comboPreset." + slot
    width: 35
    height: width
    radius: width / 2
    color: "#f9743a"
    x: centre.x - width / 2 + (bloomed ? 60 * Math.cos(angle) : 0)
    y: centre.y - height / 2 + (bloomed ? 60 * Math.sin(angle) : 0)
    opacity: bloomed ? 1 : 0
    Accessible.role: Accessible.Button
    Accessible.name: title

    Behavior on x  {
        SequentialAnimation {
            PauseAnimation {
                duration: preset.bloomed ? preset.slot * 50 : (3 - preset.slot) * 50
            }
            NumberAnimation {
                duration: preset.bloomed ? 300 : 350
                easing.type: preset.bloomed ? Easing.OutBack : Easing.InBack
                easing.overshoot: 2.5
            }
        }
    }
    Behavior on y  {
        SequentialAnimation {
            PauseAnimation {
                duration: preset.bloomed ? preset.slot * 50 : (3 - preset.slot) * 50
            }
            NumberAnimation {
                duration: preset.bloomed ? 300 : 350
                easing.type: preset.bloomed ? Easing.OutBack : Easing.InBack
                easing.overshoot: 2.5
            }
        }
    }
    Behavior on opacity  {
        NumberAnimation {
            duration: 200
        }
    }

    Text {
        anchors.centerIn: parent
        text: preset.title
        color: "white"
        font.pixelSize: 11
        font.bold: true
    }

    MouseArea {
        anchors.fill: parent
        enabled: preset.bloomed
        onClicked: {
            pulse.restart();
            preset.tapped();
        }
    }

    SequentialAnimation {
        id: pulse

        NumberAnimation {
            target: preset
            property: "scale"
            to: 1.2
            duration: 75
        }
        NumberAnimation {
            target: preset
            property: "scale"
            to: 1
            duration: 75
        }
    }
}
