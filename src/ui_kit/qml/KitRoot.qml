import QtQuick
import Chengyutai.UiKit

// The window's content: the base navigation (or what `base` puts in its place, such as a tab bar), the stacks
// presented over it, then prompts and the tip. Esc and the mouse's back button go back, as a phone's back does.
FocusScope {
    id: root

    function goBack() {
        if (PromptCenter.current)
            PromptCenter.current.cancel();
        else
            Navigator.back();
    }

    property Component base: defaultBase

    objectName: "kitRoot"
    focus: true
    Keys.onEscapePressed: goBack()
    Keys.onBackPressed: goBack()

    Component {
        id: defaultBase

        NavigationView {
            stack: Navigator.base
        }
    }

    Loader {
        id: baseLoader

        function reload() {
            baseLoader.sourceComponent = null;
            if (root.base !== defaultBase || Navigator.base !== null)
                baseLoader.sourceComponent = root.base;
        }

        objectName: "baseLoader"
        anchors.fill: parent
        focus: true
        Component.onCompleted: reload()

        // With the default base, a new base stack (signing in or out) gets a fresh view; a base of the
        // application's own, such as a tab bar, follows the base stack itself.
        Connections {
            function onBaseChanged() {
                if (root.base === defaultBase)
                    baseLoader.reload();
            }

            target: Navigator
        }
    }

    PresentationHost {
        anchors.fill: parent
    }

    PromptLayer {
        anchors.fill: parent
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
