import QtQuick
import Chengyutai.UiKit

// The one search field: it feeds its search box every edit and the search key, and shows the box's text.
KitTextField {
    id: field

    required property ZRBaseSearchView box

    objectName: "searchField"
    leadingIcon: "ZRSearchIcon"
    placeholderText: box ? box.placeholder : ""
    inputMethodHints: Qt.ImhNoPredictiveText
    onTextEdited: box.text = text
    onAccepted: {
        box.searchSubmit();
        if (!box.picker)
            focus = false;
    }
    onActiveFocusChanged: {
        if (activeFocus && box)
            box.beginEditing();
    }

    // A tap on the field turns the bar active, as taking the focus does.
    TapHandler {
        onTapped: {
            if (field.box)
                field.box.activate();
            field.forceActiveFocus();
        }
    }

    Connections {
        target: field.box

        function onTextChanged() {
            if (field.text !== field.box.text)
                field.text = field.box.text;
        }
    }
}
