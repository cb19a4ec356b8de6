pragma Singleton
import QtQuick

// The colours of the room's chat, bullets and red envelopes, beside the application's theme.
QtObject {
    readonly property color envelopeRed: "#e94a3f"
    readonly property color envelopeGold: "#fcea46"
    readonly property color envelopeAction: "#ff5759"
    readonly property color envelopeDisabled: "#d1d1d1"
    readonly property color envelopeLine: "#f9dad9"
    readonly property color countText: "#c6bfbf"
    readonly property color countBackground: "#fbf3f3"
    readonly property color ink: "#181716"
    readonly property color nickname: "#888888"
    readonly property color panel: Qt.rgba(1, 1, 1, 0.95)
    readonly property color bulletPill: Qt.rgba(253 / 255, 254 / 255, 253 / 255, 0.7)
    readonly property color switchOn: Qt.rgba(248 / 255, 116 / 255, 50 / 255, 1)
    readonly property color switchOff: Qt.rgba(202 / 255, 205 / 255, 212 / 255, 1)
    readonly property color sendTitle: "#f9743a"
    readonly property color placeholder: Qt.rgba(160 / 255, 159 / 255, 164 / 255, 1)
    readonly property color notice: "#ff7339"
}
