import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// One white, rounded input row of the account forms. `accept` decides whether an edit stands; a refused edit puts
// the text back as it was.
Rectangle {
    id: row

    property alias text: field.text
    property alias hint: field.placeholderText
    property alias echoMode: field.echoMode
    property alias inputMethodHints: field.inputMethodHints
    property alias field: field
    property string value
    property bool dark: false

    // Return or Enter in the field.
    signal submitted

    // Whether an edit stands; a form overrides it.
    function accept(text: string): bool {
        return true;
    }

    implicitHeight: 43
    radius: 10
    color: dark ? "#33ffffff" : Theme.surface
    Accessible.role: Accessible.EditableText
    Accessible.name: field.placeholderText

    TextField {
        id: field

        objectName: row.objectName + ".field"
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        // The row's margin alone places the text, so that it lines up with the labels of the rows around it.
        leftPadding: 0
        rightPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        font: Theme.body
        color: row.dark ? Theme.textOnAccent : Theme.text
        placeholderTextColor: row.dark ? "#b3ffffff" : Theme.textTertiary
        background: null
        // From the font's own glyphs, as the sign-in screen's texts (LoginView.qml).
        renderType: Text.NativeRendering
        text: row.value
        Accessible.name: placeholderText
        onTextEdited: {
            if (!row.accept(text))
                text = row.value;
        }
        onAccepted: row.submitted()
    }
}
