import QtQuick
import Chengyutai.UiKit

// Shows the stacks presented over the window's base: each slides up from the bottom and slides away when closed.
Item {
    id: host

    objectName: "presentationHost"
    Component.onCompleted: Navigator.setHosted(true)
    Component.onDestruction: Navigator.setHosted(false)

    Component {
        id: sheet

        NavigationView {
            id: presented

            property bool closing: false

            // Only the top one takes touches, as a tap on a screen above also reaches the handlers beneath it.
            enabled: Navigator.topStack === stack

            // Made on the host, which it covers.
            width: parent.width
            height: parent.height
            y: closing ? parent.height : 0

            Behavior on y  {
                enabled: presented.animated

                NumberAnimation {
                    duration: 300
                    easing.type: Easing.OutCubic
                    onRunningChanged: {
                        if (!running && presented.closing)
                            presented.release();
                    }
                }
            }

            property bool animated: false

            // A presented screen covers the base: a tap on a bare part of it, or on it while it slides, must not
            // reach the screen beneath.
            MouseArea {
                anchors.fill: parent
                z: -1
                acceptedButtons: Qt.AllButtons
                onWheel: wheel => wheel.accepted = true
            }

            function release() {
                const stack = presented.stack;
                presented.destroy();
                Navigator.releasePresentation(stack);
            }
        }
    }

    Connections {
        function onStackPresented(stack, animated) {
            const view = sheet.createObject(host, {
                    "stack": stack,
                    "y": animated ? host.height : 0
                });
            view.animated = true;
            view.y = 0;
        }

        function onStackDismissed(stack, animated) {
            for (let i = 0; i < host.children.length; ++i) {
                const child = host.children[i];
                if (child.stack === stack) {
                    child.animated = animated;
                    child.closing = true;
                    if (!animated)
                        child.release();
                }
            }
        }

        target: Navigator
    }
}
