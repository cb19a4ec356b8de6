import QtQuick
import Chengyutai.UiKit
import Chengyutai.GoingLive

// The ranked topics, two to a row; a tap chooses one.
GridView {
    id: grid

    required property ZRLiveSelectTopicViewController picker

    signal chosen

    objectName: "topicGrid"
    anchors.fill: parent
    topMargin: 15
    leftMargin: 10
    cellWidth: (width - 20) / 2
    cellHeight: 49
    clip: true
    model: grid.picker.topics
    onMovementStarted: chosen()
    onAtYEndChanged: {
        if (atYEnd && grid.picker.topics.canLoadMore)
            grid.picker.topics.loadMore();
    }

    delegate: Item {
        id: cell

        required property var record
        required property int index
        readonly property TopicGrid owner: GridView.view as TopicGrid

        width: owner.cellWidth
        height: owner.cellHeight
        Accessible.name: record.topic
        Accessible.role: Accessible.Button

        Rectangle {
            width: parent.width - 10
            height: 40
            radius: 20
            color: "#FEEDDD"

            Text {
                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                text: " " + cell.record.topic + " "
                textFormat: Text.PlainText
                color: "#181716"
                font: Theme.font(15)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideMiddle
            }
        }

        TapHandler {
            onTapped: {
                cell.owner.chosen();
                cell.owner.picker.selectGridTopic(cell.index);
            }
        }
    }
}
