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

    Connections {
        target: field.box

        function onTextChanged() {
            if (field.text !== field.box.text)
                field.text = field.box.text;
        }
    }
}
