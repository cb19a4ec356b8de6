pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// Above the found grid: the recommended topic and its lives, three more topics, the talent rank and the title. Its
// height is fixed by the screen, (S - 2) / 3 + 140 + 44 + 35 + h(60) + h(63), whatever has come yet: 466.33 points
// on a 375 x 667 screen.
Column {
    id: header

    required property ZRLiveFoundViewController found
    readonly property real cell: (width - 2) / 3
    readonly property real bannerHeight: Theme.heightWith6Height(63)
    readonly property real avatar: Theme.heightWith6Height(60)

    spacing: 0

    // The recommended topic over its picture, veiled; a tap opens the topic.
    Rectangle {
        width: header.width
        height: header.bannerHeight
        color: Theme.surface

        Item {
            objectName: "recommendTopic"
            anchors.fill: parent
            visible: header.found.recommendTopic.length > 0
            Accessible.role: Accessible.Button
            Accessible.name: header.found.recommendTopic

            CachedImage {
                anchors.fill: parent
                url: header.found.recommendPicture
                placeholder: ""
            }

            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(1, 1, 1, 0.75)
            }

            Text {
                y: 5
                width: parent.width
                height: 30
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: "#" + header.found.recommendTopic + "#"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(18)
                color: "#181615"
            }

            Text {
                y: 30
                width: parent.width
                height: 30
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: header.found.recommendPeople
                textFormat: Text.PlainText
                font: Theme.font(12)
                color: Qt.rgba(24 / 255, 22 / 255, 21 / 255, 0.6)
            }

            TapHandler {
                onTapped: header.found.openRecommendedTopic()
            }
        }
    }

    Rectangle {
        width: header.width
        height: 1
        color: Theme.surface
    }

    // The topic's lives, squares a point apart; three fit the screen.
    Rectangle {
        width: header.width
        height: header.cell
        color: Theme.surface
        clip: true

        Row {
            spacing: 1

            Repeater {
                model: header.found.topicLiveCovers

                delegate: CachedImage {
                    id: topicLive

                    required property string modelData
                    required property int index

                    objectName: "topicLive." + index
                    width: header.cell
                    height: width
                    url: modelData

                    TapHandler {
                        onTapped: header.found.openTopicLive(topicLive.index)
                    }
                }
            }
        }
    }

    // Two by two: three more topics and the way to all of them, with a cross of rules between them.
    Rectangle {
        width: header.width
        height: 76
        color: Theme.surface

        Grid {
            x: 13
            columns: 2
            columnSpacing: 26

            Repeater {
                model: header.found.hotTopics

                delegate: Text {
                    id: hotTopic

                    required property string modelData
                    required property int index

                    objectName: "hotTopic." + index
                    width: (header.width - 52) / 2
                    height: 38
                    verticalAlignment: Text.AlignVCenter
                    text: index < 3 ? "#" + modelData + "#" : modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font: Theme.font(15)
                    color: "#181716"
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData

                    TapHandler {
                        onTapped: hotTopic.index < 3 ? header.found.openTopic(hotTopic.index) : header.found.openMoreTopics()
                    }
                }
            }
        }

        Rectangle {
            x: header.width / 2 - 0.5
            y: 7
            width: 0.5
            height: 24
            color: "#dddddd"
        }

        Rectangle {
            x: header.width / 2 - 0.5
            y: 45
            width: 0.5
            height: 24
            color: "#dddddd"
        }

        Rectangle {
            x: 13
            y: 37.5
            width: header.width - 26
            height: 0.5
            color: "#dddddd"
        }
    }

    Item {
        width: header.width
        height: 10
    }

    // The talent rank: up to four avatars, 22 points from both edges with equal gaps, and the way to all of them.
    Rectangle {
        width: header.width
        height: header.avatar + 79
        color: Theme.surface

        Text {
            x: 10
            y: 7
            width: 100
            height: 30
            verticalAlignment: Text.AlignVCenter
            text: qsTr("达人排行榜")
            font: Theme.font(15)
            color: "#888888"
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
            x: 22
            y: 44 + 3
            spacing: (header.width - 4 * header.avatar - 44) / 3

            Repeater {
                model: header.found.people

                delegate: Column {
                    id: talent

                    required property var modelData
                    required property int index

                    objectName: "talent." + index
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.nickname

                    ZRLiveUserView {
                        width: header.avatar
                        height: width
                        url: talent.modelData.avatar
                        verifiedType: talent.modelData.ytypevt
                        bigBadge: true
                        whiteBorder: true
                    }

                    Text {
                        width: header.avatar
                        height: 30
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: talent.modelData.nickname
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.font(12)
                        color: "#181615"
                    }

                    TapHandler {
                        onTapped: header.found.openPerson(talent.index)
                    }
                }
            }
        }
    }

    Item {
        width: header.width
        height: 9
    }

    Rectangle {
        width: header.width
        height: 44
        color: Theme.surface

        Text {
            x: 10
            width: 100
            height: 44
            verticalAlignment: Text.AlignVCenter
            text: qsTr("最新直播")
            font: Theme.font(15)
            color: "#181716"
        }
    }
}
