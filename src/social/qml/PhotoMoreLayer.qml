import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// Where a post's more menu shows: its sheet is made when the menu opens and goes when it closes. It covers the whole
// screen, the bars included.
Loader {
    id: layer

    property ZRPhotoMoreView menu
    // The menu that the sheet on show was made for.
    property ZRPhotoMoreView shown

    function show() {
        if (layer.menu === layer.shown)
            return;
        layer.shown = layer.menu;
        // Over the bars too, while the kit's root is there; else over the screen that holds it.
        if (layer.menu && Display.overlay)
            layer.parent = Display.overlay;
        if (layer.menu)
            layer.setSource(Qt.resolvedUrl("PhotoMoreSheet.qml"), {
                    "menu": layer.menu
                });
        else
            layer.source = "";
    }

    onMenuChanged: show()
    Component.onCompleted: show()
}
