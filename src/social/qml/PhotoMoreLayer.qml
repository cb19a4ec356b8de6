import QtQuick
import Chengyutai.Social

// Where a post's more menu shows: its sheet is made when the menu opens and goes when it closes.
Loader {
    id: layer

    property ZRPhotoMoreView menu
    // The menu that the sheet on show was made for.
    property ZRPhotoMoreView shown

    function show() {
        if (layer.menu === layer.shown)
            return;
        layer.shown = layer.menu;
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
