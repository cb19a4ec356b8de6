pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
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

    Rectangle {
        id: bar

        y: 20
        width: parent.width
        height: 50
        color: "white"

        TextField {
            id: search

            objectName: "topicSearch"
            x: 12.5
            y: 10
            width: parent.width - 25 - cancel.width - 8
            height: 30
            leftPadding: 30
            placeholderText: qsTr("请输入要搜索的话题")
            placeholderTextColor: "#888888"
            font: Theme.font(14)
            focus: true
            Accessible.name: qsTr("请输入要搜索的话题")
            onTextEdited: screen.picker.searchTextEdited(text)
            onAccepted: screen.picker.searchTextDone()

            background: Rectangle {
                radius: 8
                color: Theme.background
            }

            ArtImage {
                artName: "ZRSelectTopic"
                x: 8
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        AbstractButton {
            id: cancel

            objectName: "searchCancel"
            anchors.right: parent.right
            anchors.rightMargin: 12.5
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 30
            Accessible.name: qsTr("取消")
            Accessible.role: Accessible.Button
            onClicked: screen.picker.searchCancel()

            contentItem: Text {
                text: qsTr("取消")
                color: Theme.text
                font: Theme.font(15)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Rectangle {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        color: "white"
    }

    GridView {
        id: grid

        objectName: "topicGrid"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: !screen.picker.searching
        topMargin: 15
        leftMargin: 10
        cellWidth: (width - 20) / 2
        cellHeight: 49
        clip: true
        model: screen.picker.topics
        onMovementStarted: search.focus = false
        onAtYEndChanged: {
            if (atYEnd && screen.picker.topics.canLoadMore)
                screen.picker.topics.loadMore();
        }

        delegate: Item {
            id: cell

            required property var record
            required property int index

            width: grid.cellWidth
            height: grid.cellHeight
            Accessible.name: cell.record.topic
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
                    search.focus = false;
                    screen.picker.selectGridTopic(cell.index);
                }
            }
        }
    }

    // The hints, and "创建话题" under the last of them; when they fill the page it stays at the bottom.
    Item {
        id: hintsPane

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: screen.picker.searching

        ListView {
            id: hints

            objectName: "topicHints"
            width: parent.width
            height: Math.min(hints.contentHeight, hintsPane.height - createTopic.height)
            clip: true
            model: screen.picker.hints
            onMovementStarted: search.focus = false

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
                Accessible.name: row.topic
                Accessible.role: Accessible.Button

                Row {
                    x: 15
                    width: parent.width - 130
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true

                    Repeater {
                        model: [row.before, row.matched, row.after]

                        delegate: Text {
                            id: part

                            required property string modelData
                            required property int index

                            text: part.modelData
                            textFormat: Text.PlainText
                            // The middle run is what matched the search.
                            color: part.index === 1 ? Theme.accent : Theme.text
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
                        search.focus = false;
                        screen.picker.selectTopicWithIndex(row.index);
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
                search.focus = false;
                screen.picker.creatBtnTag();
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
}
