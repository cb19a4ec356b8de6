pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.GoingLive

// The topics found for the typed text, each with its lives, and "创建话题" under the last of them; when they fill
// the page it stays at the bottom.
Item {
    id: hintList

    required property ZRLiveSelectTopicViewController picker
    readonly property alias count: hints.count

    signal chosen

    ListView {
        id: hints

        objectName: "topicHints"
        width: parent.width
        height: Math.min(hints.contentHeight, hintList.height - createTopic.height - 1)
        clip: true
        model: hintList.picker.hints
        onMovementStarted: hintList.chosen()

        delegate: Rectangle {
            id: row

            required property string before
            required property string matched
            required property string after
            required property string liveTotal
            required property string topic
            required property int index

            width: hints.width
            height: 50
            color: "white"
            Accessible.name: topic
            Accessible.role: Accessible.Button

            Row {
                x: 15
                width: parent.width - 130
                anchors.verticalCenter: parent.verticalCenter
                clip: true

                Repeater {
                    model: [row.before, row.matched, row.after]

                    delegate: Text {
                        required property string modelData
                        required property int index

                        text: modelData
                        textFormat: Text.PlainText
                        color: index === 1 ? Theme.accent : Theme.text
                        font: Theme.font(15)
                    }
                }
            }

            Text {
                anchors.right: parent.right
                anchors.rightMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                text: row.liveTotal
                color: Theme.textSecondary
                font: Theme.font(13)
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: "#DDDDDD"
            }

            TapHandler {
                onTapped: {
                    hintList.chosen();
                    hintList.picker.selectTopicWithIndex(row.index);
                }
            }
        }
    }

    AbstractButton {
        id: createTopic

        objectName: "createTopic"
        anchors.top: hints.bottom
        anchors.topMargin: 1
        width: parent.width
        height: 50
        Accessible.name: qsTr("创建话题")
        Accessible.role: Accessible.Button
        onClicked: {
            hintList.chosen();
            hintList.picker.createBtnTag();
        }

        background: Rectangle {
            color: "white"
        }

        contentItem: Text {
            leftPadding: 12
            text: qsTr("创建话题")
            color: "#181716"
            font: Theme.font(15)
            verticalAlignment: Text.AlignVCenter
        }
    }
}
