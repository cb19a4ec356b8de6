import QtQuick
import Chengyutai.UiKit
import Chengyutai.GoingLive

// The topic picker: a search bar over the ranked topics, and hints with "创建话题" while a text is typed.
KitScreen {
    id: screen

    readonly property ZRLiveSelectTopicViewController picker: controller as ZRLiveSelectTopicViewController

    objectName: "selectTopic"
    fromWindowTop: true
    backgroundColor: Theme.background

    Rectangle {
        id: header

        width: parent.width
        height: 80
        color: "#2B2B2D"
    }

    SearchPane {
        id: pane

        y: 20
        width: parent.width
        height: parent.height - 20
        box: screen.picker.searchView
        barColor: "white"
        fieldName: "topicSearch"
        fieldIcon: "ZRSelectTopic"
        fieldHeight: 30
        ownHints: true
        hintCount: hints.count
        Component.onCompleted: field.forceActiveFocus()

        defaultArea: Rectangle {
            anchors.fill: parent
            color: "white"

            TopicGrid {
                anchors.fill: parent
                picker: screen.picker
                onChosen: pane.field.focus = false
            }
        }

        hintArea: TopicHintList {
            id: hints

            anchors.fill: parent
            picker: screen.picker
            onChosen: pane.field.focus = false
        }
    }
}
