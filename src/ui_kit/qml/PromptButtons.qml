import QtQuick
import Chengyutai.UiKit

// A prompt's buttons, one made by the delegate for each, laid out side by side where they fit.
Flow {
    id: buttons

    required property var info
    required property Prompt prompt
    required property Component delegate
    readonly property int count: info.buttons.length

    Repeater {
        model: buttons.info.buttons
        delegate: buttons.delegate
    }
}
