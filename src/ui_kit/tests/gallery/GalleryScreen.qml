import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

KitScreen {
    id: screen

    barItems: IconButton {
        objectName: "moreButton"
        text: qsTr("更多")
        iconName: "ZRMoreIcon"
        onClicked: screen.controller.showSheet()
    }

    Flickable {
        objectName: "galleryContent"
        anchors.fill: parent
        contentHeight: column.height + 24
        clip: true

        Column {
            id: column

            y: 14
            width: parent.width
            spacing: 16

            BannerView {
                objectName: "banner"
                x: Theme.margin
                width: parent.width - 2 * Theme.margin
                height: width * 240 / 690
                urls: screen.controller.banners
                strip.autoScroll: true
                strip.autoTime: 4
                strip.onClickImgAtIndex: index => screen.controller.bannerTapped(index)
            }

            Section {
                title: qsTr("主播")
                cardHeight: 104

                Row {
                    anchors.centerIn: parent
                    spacing: 22

                    Repeater {
                        model: [{
                                "name": "夏天的风",
                                "verified": 1,
                                "rank": 0,
                                "level": 0
                            }, {
                                "name": "林间小鹿",
                                "verified": 2,
                                "rank": 0,
                                "level": 0
                            }, {
                                "name": "阿星Star",
                                "verified": 0,
                                "rank": 1,
                                "level": 0
                            }, {
                                "name": "糖糖",
                                "verified": 0,
                                "rank": 0,
                                "level": 35
                            }]

                        Column {
                            required property var modelData
                            required property int index

                            spacing: 8

                            ZRLiveUserView {
                                objectName: "avatar" + index
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 54
                                height: 54
                                url: screen.controller.avatars[index]
                                verifiedType: modelData.verified
                                rankMark: modelData.rank
                                level: modelData.level
                            }

                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 62
                                horizontalAlignment: Text.AlignHCenter
                                elide: Text.ElideRight
                                text: modelData.name
                                textFormat: Text.PlainText
                                font: Theme.caption
                                color: Theme.text
                            }
                        }
                    }
                }
            }

            Section {
                title: qsTr("评论")
                cardHeight: comment.height + 28

                Row {
                    x: 14
                    y: 14
                    spacing: 10

                    ZRLiveUserView {
                        width: 36
                        height: 36
                        url: screen.controller.avatars[1]
                        verifiedType: 2
                        bigBadge: false
                    }

                    Column {
                        spacing: 4

                        Row {
                            spacing: 6

                            Text {
                                text: "林间小鹿"
                                font: Theme.font(14, true)
                                color: Theme.text
                            }

                            ArtImage {
                                anchors.verticalCenter: parent.verticalCenter
                                height: 14
                                width: 34
                                artName: Art.gradeBadge(23)
                            }
                        }

                        RichText {
                            id: comment

                            objectName: "comment"
                            width: 270
                            onRunPressed: text => screen.controller.note("pressed " + text)
                            onTopicTapped: topic => screen.controller.note("topic " + topic)
                            source: "今晚的歌太好听了[爱你][鼓掌] @夏天的风 下次唱 #夏日歌会# 吧！<b>不是粗体</b> 回放见 https://cy.example/replay/8"
                        }
                    }
                }
            }

            Section {
                title: qsTr("操作")
                cardHeight: buttons.height + 28

                Flow {
                    id: buttons

                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 10

                    PillButton {
                        objectName: "tipButton"
                        text: qsTr("关注")
                        onClicked: screen.controller.showTip()
                    }

                    PillButton {
                        objectName: "alertButton"
                        text: qsTr("取消关注")
                        outlined: true
                        onClicked: screen.controller.showAlert()
                    }

                    PillButton {
                        objectName: "sheetButton"
                        text: qsTr("分享")
                        compact: true
                        onClicked: screen.controller.showSheet()
                    }

                    PillButton {
                        objectName: "pickerButton"
                        text: qsTr("选择城市")
                        compact: true
                        outlined: true
                        onClicked: screen.controller.showPicker()
                    }

                    PillButton {
                        objectName: "dateButton"
                        text: qsTr("生日")
                        compact: true
                        outlined: true
                        onClicked: screen.controller.showDatePicker()
                    }

                    PillButton {
                        objectName: "listButton"
                        text: qsTr("粉丝列表")
                        compact: true
                        onClicked: screen.controller.openList()
                    }

                    PillButton {
                        objectName: "presentButton"
                        text: qsTr("编辑资料")
                        compact: true
                        onClicked: screen.controller.presentCard()
                    }
                }
            }

            Section {
                title: qsTr("输入")
                cardHeight: 68

                KitTextField {
                    objectName: "commentField"
                    anchors.centerIn: parent
                    width: parent.width - 28
                    placeholderText: qsTr("说点什么…")
                    leadingIcon: "ZRSearchIcon"
                }
            }

            Section {
                title: qsTr("等级与点赞")
                cardHeight: 64

                CKBaseHorizonTable {
                    objectName: "badges"
                    anchors.fill: parent
                    leftGap: 14
                    rightGap: 14
                    model: 12

                    onDidSelectAt: index => screen.controller.badgeSelected(index)

                    delegate: CKBaseHorizonTableCell {
                        id: badgeCell

                        width: index < 6 ? 34 : 30
                        height: 64

                        ArtImage {
                            anchors.centerIn: parent
                            width: badgeCell.index < 6 ? 34 : 28
                            height: badgeCell.index < 6 ? 19 : 28
                            artName: badgeCell.index < 6 ? Art.levelBand(badgeCell.index * 10 + 1) : ["ZRLike_red", "ZRLike_blue", "ZRLike_green", "ZRLike_ice", "ZRLike_lemon", "ZRLike_lv"][badgeCell.index - 6]
                        }
                    }
                }
            }

            Section {
                title: qsTr("直播间切换")
                cardHeight: 150

                InfinitePager {
                    id: rooms

                    objectName: "roomPager"
                    x: 12
                    y: 12
                    width: parent.width - 24 - 56
                    height: parent.height - 24
                    pager: screen.controller.rooms

                    page: Rectangle {
                        property int pageIndex

                        radius: 10
                        gradient: Gradient {
                            GradientStop {
                                position: 0
                                color: ["#ff9a9e", "#a18cd1", "#84fab0", "#fccb90", "#5ab8f0"][pageIndex]
                            }

                            GradientStop {
                                position: 1
                                color: ["#fad0c4", "#fbc2eb", "#8fd3f4", "#d57eeb", "#8b7cf6"][pageIndex]
                            }
                        }

                        Text {
                            anchors.centerIn: parent
                            text: qsTr("第 %1 场直播").arg(parent.pageIndex + 1)
                            font: Theme.font(17, true)
                            color: Theme.textOnAccent
                        }
                    }
                }

                Column {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12

                    IconButton {
                        objectName: "previousRoomButton"
                        text: qsTr("上一场")
                        iconName: "ZRArrowUp"
                        onClicked: rooms.pager.scrollToTop()
                    }

                    IconButton {
                        objectName: "nextRoomButton"
                        text: qsTr("下一场")
                        iconName: "ZRArrowDown"
                        onClicked: rooms.pager.scrollToBottom()
                    }
                }
            }

            Section {
                title: qsTr("加载")
                cardHeight: 72

                Row {
                    anchors.centerIn: parent
                    spacing: 24

                    BaseRotateLoadingView {
                        objectName: "spinner"
                        width: 36
                        height: 36
                        Component.onCompleted: startAnimating()
                    }

                    ZRLiveButton {
                        objectName: "moreRecordsButton"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 120
                        text: qsTr("查看更多")
                        iconName: "ZRTableViewCellRightArrow"
                        onClicked: screen.controller.note("more")
                    }

                    BaseRotateLoadingView {
                        objectName: "indicator"
                        width: 36
                        height: 36
                        rotateMode: 1
                        rotateImageName: "ZRIconImageDefault"
                        Component.onCompleted: startAnimating()
                    }
                }
            }
        }
    }
}
