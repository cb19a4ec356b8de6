import QtQuick

// What a BoundListView or a BoundGridView makes as its header or footer: it makes the view's bound component
// itself, as wide as the view, and takes the height of what it made.
Item {
    id: holder

    // The view, and its boundHeader or boundFooter; set by the view's own holder.
    property Item view: null
    property Component content: null
    property Item made: null

    function remake() {
        if (made)
            made.destroy();
        made = content ? content.createObject(holder, {
                "width": Qt.binding(() => holder.width)
            }) : null;
    }

    width: view ? view.width : 0
    height: made ? made.height : 0
    onContentChanged: remake()
    Component.onCompleted: remake()
}
