pragma Singleton
import QtQuick
import Chengyutai.UiKit

// How many device pixels one point of the phone's screen takes; pictures are decoded at that density.
QtObject {
    property real renderScale: 2
    // Where a screen's sheet goes that covers the whole phone screen, bars included, as a sheet on the window does;
    // none outside the kit's root.
    property Item overlay: null
}
