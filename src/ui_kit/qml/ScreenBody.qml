import QtQuick
import Chengyutai.UiKit

// A screen's content, made from its view file once the screen has a controller and is ready, and made anew if the
// controller changes. The view gets the controller as its required `controller`.
Loader {
    id: body

    property CKBaseViewController controller
    property bool ready: true
    // The content's file, resolved where the screen's view is: Qt.resolvedUrl("…").
    property url view
    // The controller that the content on show was made for.
    property CKBaseViewController shown

    function make() {
        const wanted = body.ready ? body.controller : null;
        if (wanted === body.shown)
            return;
        body.shown = wanted;
        if (wanted)
            body.setSource(body.view, {
                    "controller": wanted
                });
        else
            body.source = "";
    }

    onControllerChanged: make()
    onReadyChanged: make()
    Component.onCompleted: make()
}
