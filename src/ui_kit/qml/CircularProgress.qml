import QtQuick
import QtQuick.Shapes
import Chengyutai.UiKit

// A ring that fills clockwise from the top as progress goes from 0 to 1, its filled arc with rounded ends. A soft
// dark edge keeps a light ring readable over a light picture.
Item {
    id: ring

    property real progress: 0
    property color trackColor: Theme.progressTrack
    property color progressColor: Theme.surface
    property color edgeColor: Theme.ringEdge
    property real lineWidth: 4
    readonly property real shown: isFinite(progress) ? Math.max(0, Math.min(1, progress)) : 0

    implicitWidth: 60
    implicitHeight: 60
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("加载中")

    Shape {
        id: shape

        readonly property real radius: (Math.min(ring.width, ring.height) - ring.lineWidth - 3) / 2

        anchors.fill: parent
        // Smooth edges; the ring shows only for moments, so the extra pass costs little.
        layer.enabled: ring.visible
        layer.samples: 4

        ShapePath {
            strokeColor: ring.edgeColor
            strokeWidth: ring.lineWidth + 3
            fillColor: "transparent"

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: shape.radius
                radiusY: shape.radius
                startAngle: 0
                sweepAngle: 360
            }
        }

        ShapePath {
            strokeColor: ring.trackColor
            strokeWidth: ring.lineWidth
            fillColor: "transparent"

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: shape.radius
                radiusY: shape.radius
                startAngle: 0
                sweepAngle: 360
            }
        }

        ShapePath {
            strokeColor: ring.shown > 0 ? ring.progressColor : "transparent"
            strokeWidth: ring.lineWidth
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: shape.radius
                radiusY: shape.radius
                startAngle: -90
                sweepAngle: 360 * ring.shown
            }
        }
    }
}
