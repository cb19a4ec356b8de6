import QtQuick
import Chengyutai.UiKit

// Shows the prompt centre's current prompt over a dimmed window: an alert in the middle, an action sheet or a
// picker from the bottom. The backdrop and Esc cancel.
FocusScope {
    id: host

    readonly property Prompt prompt: PromptCenter.current
    readonly property bool showing: prompt !== null
    // What the prompt on show says, copied, so that its view can fade after the prompt has gone.
    property var info: ({})

    objectName: "promptLayer"
    visible: showing || backdrop.opacity > 0
    focus: showing
    Keys.onEscapePressed: {
        if (prompt)
            prompt.cancel();
    }

    Rectangle {
        id: backdrop

        objectName: "promptBackdrop"
        anchors.fill: parent
        color: Theme.scrim
        opacity: host.showing ? 1 : 0
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("关闭")

        Behavior on opacity  {
            NumberAnimation {
                duration: 200
            }
        }

        TapHandler {
            enabled: host.showing
            onTapped: host.prompt.cancel()
        }
    }

    onPromptChanged: {
        content.source = "";
        if (!prompt)
            return;
        info = {
            "title": prompt.title,
            "message": prompt.message,
            "buttons": prompt.buttons,
            "subtitles": prompt.subtitles,
            "cancelIndex": prompt.cancelIndex,
            "rowHeight": prompt.rowHeight,
            "wheels": prompt.wheels
        };
        content.setSource(prompt.view, {
                "info": info,
                "prompt": prompt
            });
    }

    Loader {
        id: content

        anchors.fill: parent
    }
}
