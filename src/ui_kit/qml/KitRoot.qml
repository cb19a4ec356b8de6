import QtQuick
import Chengyutai.UiKit

// The window's content: the base navigation (or what `base` puts in its place, such as a tab bar), the stacks
// presented over it, then prompts, an outside service's consent sheet and the tip. Esc and the mouse's back button
// go back, as a phone's back does.
FocusScope {
    id: root

    function goBack() {
        if (ConsentSheet.asking)
            ConsentSheet.cancel();
        else if (PromptCenter.current)
            PromptCenter.current.cancel();
        else
            Navigator.back();
    }

    // An item of the application's own in the base's place, such as a tab bar, which follows the base stack
    // itself. Without one, the base stack shows in a navigation view, a fresh one for each new base stack (signing
    // in or out).
    property Item base

    objectName: "kitRoot"
    focus: true
    Keys.onEscapePressed: goBack()
    Keys.onBackPressed: goBack()

    FocusScope {
        id: baseHolder

        objectName: "baseHolder"
        anchors.fill: parent
        focus: true
        // Covered by a presented stack, the base takes no touches: handlers beneath hear a tap that an item above
        // has already taken.
        enabled: Navigator.topStack === Navigator.base

        Binding {
            target: root.base
            property: "parent"
            value: baseHolder
            when: root.base !== null
        }

        Loader {
            id: baseLoader

            function reload() {
                baseLoader.sourceComponent = null;
                if (root.base === null && Navigator.base !== null)
                    baseLoader.sourceComponent = defaultBase;
            }

            objectName: "baseLoader"
            anchors.fill: parent
            focus: true
            Component.onCompleted: reload()

            Connections {
                function onBaseChanged() {
                    baseLoader.reload();
                }

                target: Navigator
            }
        }
    }

    Component {
        id: defaultBase

        NavigationView {
            stack: Navigator.base
        }
    }

    PresentationHost {
        anchors.fill: parent
    }

    Item {
        id: overlay

        objectName: "kitOverlay"
        anchors.fill: parent
        Component.onCompleted: Display.overlay = overlay
        Component.onDestruction: {
            if (Display.overlay === overlay)
                Display.overlay = null;
        }
    }

    PromptLayer {
        anchors.fill: parent
    }

    // An outside service's consent, asked for by any screen (sign-in, binding, the wallet's accounts).
    ConsentSheetView {
    }

    TipLayer {
        anchors.fill: parent
    }

    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: root.goBack()
    }

    // Also while a text field has the focus.
    Shortcut {
        sequence: "Esc"
        onActivated: root.goBack()
    }
}
