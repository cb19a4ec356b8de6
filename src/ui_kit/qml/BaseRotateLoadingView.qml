import QtQuick
import QtQuick.Shapes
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

    // The activity indicator: an arc in the indicator colour that turns on the picture's centre.
    Shape {
        id: indicator

        readonly property real size: Math.min(loading.width, loading.height) * 0.55

        anchors.centerIn: parent
        width: size
        height: size
        visible: loading.rotateMode === 1

        ShapePath {
            strokeColor: loading.indicatorColor
            strokeWidth: Math.max(2, indicator.size / 9)
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"

            PathAngleArc {
                centerX: indicator.size / 2
                centerY: indicator.size / 2
                radiusX: indicator.size / 2 - 2
                radiusY: indicator.size / 2 - 2
                startAngle: -90
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation  {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: loading.running && loading.rotateMode === 1
        }
    }
}
