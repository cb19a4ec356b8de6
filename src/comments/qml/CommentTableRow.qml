import QtQuick
import Chengyutai.Comments

// One row of the chat, as its kind draws it: a member's comment, a red envelope or a system text. The look it loads
// is handed this row and reads the roles from it.
Loader {
    id: row

    required property int index
    required property int kind
    required property string nickname
    required property string avatar
    required property string comment
    required property string styledText
    required property color panel
    required property string levelIcon
    required property string badge
    required property bool roomController
    required property string suffixImage
    required property string bless

    readonly property ZRLiveCommentTable table: ListView.view ? ListView.view.model as ZRLiveCommentTable : null

    readonly property string look: row.kind === 0 ? "CommentBubbleRow.qml" : row.kind === 6 ? "EnvelopeRow.qml" : "SystemTextRow.qml"
    property string loadedLook

    // A reused row loads another look only when its kind changes.
    function load() {
        if (row.loadedLook === row.look)
            return;
        row.loadedLook = row.look;
        row.setSource(row.look, {
                "row": row
            });
    }

    width: ListView.view ? ListView.view.width : 0
    onLookChanged: row.load()
    Component.onCompleted: row.load()
}
