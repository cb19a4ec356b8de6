pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.Messages

// One conversation, whichever screen hosts it: the rows, the input bar and under it the face, emoji or more panel
// as the bar's mode asks. The table opens on its newest rows and reads older ones as it reaches its top.
Item {
    id: view

    required property ChatConversation conversation
    readonly property ZRLiveChatBox box: conversation ? conversation.box : null
    readonly property bool panelShown: box !== null && (box.status === ZRLiveChatBox.Face || box.status === ZRLiveChatBox.More)
    readonly property real panelHeight: 245
    readonly property real keyboardHeight: conversation ? conversation.keyboardHeight : 0
    // What the bar and its panel take at the foot, for hosts that size themselves by it.
    readonly property real footHeight: bar.height + (panelShown ? panelHeight : keyboardHeight)
    property int menuRow: -1

    objectName: "chatConversation"
    clip: true

    Rectangle {
        anchors.fill: parent
        color: "#f7f7f7"
    }

    ListView {
        id: table

        property bool loadingOlder: false

        objectName: "chatTable"
        width: parent.width
        height: parent.height - view.footHeight
        model: view.conversation ? view.conversation.messages : null
        reuseItems: true
        cacheBuffer: 600
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: qsTr("消息")
        // Older rows are read a screen before the top is reached; rows joining above keep the ones on show still.
        onContentYChanged: {
            if (loadingOlder || !view.conversation || !view.conversation.hasOlder || count === 0 || contentY - originY > height)
                return;
            loadingOlder = true;
            const before = count;
            const pinned = atYBeginning;
            view.conversation.loadOlder();
            // A view at its very top would stay there and show the new rows instead.
            if (pinned)
                positionViewAtIndex(count - before, ListView.Beginning);
            loadingOlder = false;
        }
        onHeightChanged: toEnd.restart()

        delegate: ChatMessageCell {
            conversation: view.conversation
            menuRow: view.menuRow
            onMenuRequested: row => view.menuRow = row
        }

        TapHandler {
            onTapped: {
                view.menuRow = -1;
                view.conversation.tapTable();
            }
        }
    }

    // Once the rows that joined are laid out.
    Timer {
        id: toEnd

        interval: 0
        onTriggered: table.positionViewAtEnd()
    }
    Connections {
        function onScrollToBottom() {
            toEnd.restart();
        }

        target: view.conversation
    }

    ZRLiveChatBoxView {
        id: bar

        y: table.height
        width: parent.width
        box: view.box
    }

    Item {
        y: bar.y + bar.height
        width: parent.width
        height: view.panelHeight
        visible: view.panelShown

        CLChatBoxFaceViewPanel {
            anchors.fill: parent
            visible: view.box !== null && view.box.status === ZRLiveChatBox.Face
            conversation: view.conversation
        }
        CLChatBoxMoreViewPanel {
            anchors.fill: parent
            visible: view.box !== null && view.box.status === ZRLiveChatBox.More
            more: view.conversation ? view.conversation.more : null
        }
    }

    FrostelAudioRecordOverlay {
        anchors.fill: parent
        record: view.box ? view.box.recordPopView : null
    }
}
