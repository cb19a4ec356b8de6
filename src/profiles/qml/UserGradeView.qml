import QtQuick
import Chengyutai.UiKit
import Chengyutai.Profiles

// 等级: the level in its ribbon over the avatar, the experience and the bar, then what a level gives and how to
// gain one.
KitScreen {
    id: screen

    readonly property ZRUserGradeViewController grade: controller as ZRUserGradeViewController
    // The labels keep 10 points from the middle on a narrow screen, 20 elsewhere.
    readonly property real gap: width <= 320 ? 10 : 20

    objectName: "userGrade"
    backgroundColor: Theme.background

    component SectionHeader: Item {
        property alias text: label.text

        width: parent ? parent.width : 0
        height: 44

        Rectangle {
            x: 20
            y: 15
            width: 3
            height: 14
            radius: 1.5
            color: Theme.accent
        }

        Text {
            id: label

            x: 40
            y: 7
            height: 30
            verticalAlignment: Text.AlignVCenter
            font: Theme.font(15)
            color: "#181716"
        }
    }

    component Line: Text {
        x: 20
        width: parent ? parent.width - 30 : 0
        wrapMode: Text.Wrap
        font: Theme.font(15)
        color: "#181716"
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.height + 20
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: page

            width: parent.width

            Item {
                objectName: "gradePanel"
                width: parent.width
                height: 212

                ArtImage {
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    artName: "ZRSetGradeImage"
                }

                Rectangle {
                    x: (parent.width - 90) / 2
                    y: 29
                    width: 90
                    height: 90
                    radius: 45
                    color: "#ffffff"

                    ZRLiveUserView {
                        anchors.fill: parent
                        anchors.margins: 4
                        url: screen.grade ? screen.grade.avatar : ""
                        placeholder: "ZRUserDefaultBig"
                    }
                }

                ArtImage {
                    id: ribbon

                    x: (parent.width - 146) / 2
                    y: 29 + 70
                    width: 146
                    height: 36
                    artName: "ZRSetGrandFlags"

                    Text {
                        objectName: "gradeText"
                        anchors.fill: parent
                        anchors.bottomMargin: 4
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: screen.grade ? screen.grade.gradeText : ""
                        textFormat: Text.PlainText
                        font: Theme.font(15)
                        color: "#ffffff"
                    }
                }

                Text {
                    objectName: "accumulativeText"
                    y: ribbon.y + ribbon.height + screen.gap
                    width: parent.width / 2 - screen.gap
                    height: 30
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    text: screen.grade ? screen.grade.accumulativeText : ""
                    textFormat: Text.PlainText
                    font: Theme.font(15)
                    color: "#181716"
                }

                Text {
                    objectName: "distanceText"
                    x: parent.width / 2 + screen.gap
                    y: ribbon.y + ribbon.height + screen.gap
                    width: parent.width / 2
                    height: 30
                    verticalAlignment: Text.AlignVCenter
                    text: screen.grade ? screen.grade.distanceText : ""
                    textFormat: Text.PlainText
                    font: Theme.font(15)
                    color: "#181716"
                }

                Rectangle {
                    id: track

                    x: (parent.width - 241) / 2
                    y: 193
                    width: 241
                    height: 5
                    radius: 2
                    color: "#ffffff"
                }

                // Not limited to the track: the server's figure as it comes.
                Rectangle {
                    objectName: "gradeProgress"
                    x: track.x
                    y: track.y
                    width: screen.grade ? Math.max(0, screen.grade.progress) * 241 : 0
                    height: 5
                    radius: 2
                    color: "#fdaa85"
                }
            }

            SectionHeader {
                text: qsTr("等级权益")
            }

            Rectangle {
                width: parent.width
                height: 76
                color: "#ffffff"

                Line {
                    y: 8
                    height: 30
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("1.不同等级图标不同，越高越尊贵")
                }

                Line {
                    y: 38
                    height: 30
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("2.你的身份一眼可见，尊贵显而易见")
                }
            }

            SectionHeader {
                text: qsTr("如何升级")
            }

            Rectangle {
                width: parent.width
                height: ways.height + 22
                color: "#ffffff"

                Column {
                    id: ways

                    y: 7
                    width: parent.width
                    spacing: 5

                    Line {
                        height: 30
                        verticalAlignment: Text.AlignVCenter
                        text: qsTr("1.直播就可以获得经验值哦！")
                    }

                    Line {
                        text: qsTr("2.很少直播？没关系，观看直播可以获得经验值，多看多得！")
                    }

                    Line {
                        text: qsTr("3.送礼物是升级最快的办法，送的越多升级越快")
                    }
                }
            }
        }
    }
}
