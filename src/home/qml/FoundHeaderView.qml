import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// Above the found grid: the recommended topic and its lives, three more topics, the talent rank and the title.
Column {
    id: header

    required property ZRLiveFoundViewController found
    readonly property real cell: (width - 2) / 3

    spacing: 0

    Rectangle {
        objectName: "recommendTopic"
        width: header.width
        height: 63
        color: Theme.accentSoft
        visible: header.found.recommendTopic.length > 0
        Accessible.role: Accessible.Button
        Accessible.name: header.found.recommendTopic

        CachedImage {
            anchors.fill: parent
            url: header.found.recommendPicture
            placeholder: ""
            opacity: 0.4
        }

        Column {
            anchors.centerIn: parent
            spacing: 2

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "#" + header.found.recommendTopic + "#"
                textFormat: Text.PlainText
                font: Theme.font(18, true)
                color: Theme.text
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: header.found.recommendPeople
                textFormat: Text.PlainText
                font: Theme.caption
                color: Theme.textSecondary
            }
        }

        TapHandler {
            onTapped: header.found.openRecommendedTopic()
        }
    }

    Row {
        spacing: 1
        visible: header.found.topicLiveCovers.length > 0

        Repeater {
            model: header.found.topicLiveCovers

            delegate: CachedImage {
                id: topicLive

                required property string modelData
                required property int index
                readonly property FoundHeaderView owner: parent ? parent.parent as FoundHeaderView : null

                objectName: "topicLive." + index
                width: owner ? owner.cell : 0
                height: width
                url: modelData

                TapHandler {
                    onTapped: topicLive.owner.found.openTopicLive(topicLive.index)
                }
            }
        }
    }

    Rectangle {
        width: header.width
        height: header.found.hotTopics.length > 0 ? 76 : 0
        visible: height > 0
        color: Theme.surface

        Grid {
            anchors.centerIn: parent
            columns: 2
            columnSpacing: 26
            rows: 2

            Repeater {
                model: header.found.hotTopics

                delegate: Text {
                    id: hotTopic

                    required property string modelData
                    required property int index
                    readonly property FoundHeaderView owner: parent && parent.parent ? parent.parent.parent as FoundHeaderView : null

                    objectName: "hotTopic." + index
                    width: owner ? (owner.width - 52) / 2 : 0
                    height: 38
                    verticalAlignment: Text.AlignVCenter
                    text: index < 3 ? "#" + modelData + "#" : modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font: Theme.font(15)
                    color: index < 3 ? Theme.text : Theme.textTertiary
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData

                    TapHandler {
                        onTapped: hotTopic.index < 3 ? hotTopic.owner.found.openTopic(hotTopic.index) : hotTopic.owner.found.openMoreTopics()
                    }
                }
            }
        }
    }

    Rectangle {
        width: header.width
        height: 10
        color: Theme.background
    }

    Rectangle {
        width: header.width
        height: 44 + 60 + 35
        color: Theme.surface
        visible: header.found.people.length > 0

        Text {
            x: 10
            y: 7
            height: 30
            verticalAlignment: Text.AlignVCenter
            text: qsTr("达人排行榜")
            font: Theme.font(15)
            color: Theme.textSecondary
        }

        // A 140 × 44 target at the strip's top right; its title keeps to the right half, beside the arrow.
        Item {
            objectName: "peopleMore"
            anchors.right: parent.right
            width: 140
            height: 44
            Accessible.role: Accessible.Button
            Accessible.name: moreTitle.text

            Text {
                id: moreTitle

                anchors.right: moreArrow.left
                anchors.rightMargin: 4
                anchors.verticalCenter: moreArrow.verticalCenter
                text: qsTr("更多")
                font: Theme.font(12)
                color: "#f9753a"
            }

            Text {
                id: moreArrow

                anchors.right: parent.right
                anchors.rightMargin: 10
                y: 17 + 5 - height / 2
                text: "›"
                font: Theme.font(15)
                color: "#f9753a"
            }

            TapHandler {
                onTapped: header.found.peopleMoreBth()
            }
        }

        Row {
            // From 22 points in, with the gaps that would put four avatars 22 points from both edges.
            x: 22
            y: 47
            spacing: (header.width - 4 * 60 - 44) / 3

            Repeater {
                model: header.found.people

                delegate: Column {
                    id: talent

                    required property var modelData
                    required property int index
                    readonly property FoundHeaderView owner: parent && parent.parent ? parent.parent.parent as FoundHeaderView : null

                    objectName: "talent." + index
                    spacing: 4
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.nickname

                    ZRLiveUserView {
                        width: 60
                        height: 60
                        url: parent.modelData.avatar
                        verifiedType: parent.modelData.ytypevt
                    }

                    Text {
                        width: 60
                        horizontalAlignment: Text.AlignHCenter
                        text: parent.modelData.nickname
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.caption
                        color: Theme.text
                    }

                    TapHandler {
                        onTapped: talent.owner.found.openPerson(talent.index)
                    }
                }
            }
        }
    }

    Rectangle {
        width: header.width
        height: 9
        color: Theme.background
    }

    Rectangle {
        width: header.width
        height: 44
        color: Theme.surface

        Text {
            x: 10
            height: 44
            verticalAlignment: Text.AlignVCenter
            text: qsTr("最新直播")
            font: Theme.font(15, true)
            color: Theme.text
        }
    }
}
