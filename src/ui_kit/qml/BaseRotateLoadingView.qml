import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// Shows nothing until started. Mode 0 turns the named picture a full turn a second; mode 1 shows the picture
// still, with a spinner on its centre in the indicator colour.
Item {
    id: loading

    property string rotateImageName: "ZRLoadingRing"
    property color indicatorColor: Theme.accent
    property int rotateMode: 0
    readonly property bool isAnimating: running

    property bool running: false

    function startAnimating() {
        loading.running = true;
    }

    function stopAnimating() {
        loading.running = false;
    }

    implicitWidth: 40
    implicitHeight: 40
    visible: running
    Accessible.role: Accessible.Animation
    Accessible.name: qsTr("加载中")

    ArtImage {
        id: picture

        anchors.fill: parent
        artName: loading.rotateImageName

        RotationAnimator on rotation  {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: loading.running && loading.rotateMode === 0
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) * 0.6
        height: width
        visible: loading.rotateMode === 1
        running: loading.running && loading.rotateMode === 1
        palette.dark: loading.indicatorColor
    }
}
