pragma Singleton
import QtQuick
import Chengyutai.UiKit

// How many device pixels one point of the phone's screen takes; pictures are decoded at that density.
QtObject {
    property real renderScale: 2
}
