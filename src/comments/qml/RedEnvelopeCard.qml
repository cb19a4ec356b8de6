pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// One red-envelope card over the room, dimming it: the closed envelope with its grab button, the amount with the
// lucky list, the emptied envelope with its coupon offer, or the anchor's hand-out offer.
Item {
    id: root

    required property ZRLiveRedEnvelopView card
    readonly property bool grab: card.style === ZRLiveRedEnvelopView.Grab
    readonly property int mode: card.mode

    objectName: root.grab ? "grabCard" : "handOutCard"

    Rectangle {
        objectName: "envelopeCover"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("关闭")

        MouseArea {
            anchors.fill: parent
            onClicked: root.card.tapBgView()
        }
    }

    Rectangle {
        id: face

        anchors.horizontalCenter: parent.horizontalCenter
        y: root.grab ? (root.mode === ZRLiveRedEnvelopView.Rapped ? (parent.height - height) / 2 : 75) : 130
        width: root.grab ? (root.mode === ZRLiveRedEnvelopView.Normal || root.mode === ZRLiveRedEnvelopView.Grabbing ? 307 : 307) : 309
        height: root.grab ? (root.mode === ZRLiveRedEnvelopView.Rapped ? 500 : 440) : 384
        radius: 15
        clip: true
        color: root.grab && root.mode !== ZRLiveRedEnvelopView.Rapped ? CommentsStyle.envelopeRed : "white"
        scale: root.card.closing ? 0.001 : 1

        Behavior on scale  {
            NumberAnimation {
                duration: 300
            }
        }

        // Taps on the card reach only its controls, never the cover below.
        MouseArea {
            anchors.fill: parent
        }

        // The closed envelope.
        Item {
            anchors.fill: parent
            visible: root.grab && (root.mode === ZRLiveRedEnvelopView.Normal || root.mode === ZRLiveRedEnvelopView.Grabbing || root.mode === ZRLiveRedEnvelopView.FetchingLast)

            Rectangle {
                width: parent.width
                height: 285
                color: "#d63a30"
                radius: 15
            }

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 35
                width: 61
                height: 61
                radius: 30.5
                color: CommentsStyle.envelopeGold

                CachedImage {
                    anchors.centerIn: parent
                    width: 55
                    height: 55
                    url: root.card.avatar
                    placeholder: "ZRIconImageDefault"
                    round: true
                }
            }

            Text {
                y: 108
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.card.nickname
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(15)
                color: CommentsStyle.envelopeGold
            }

            Text {
                y: 138
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.card.briefText
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font: Theme.font(15)
                color: CommentsStyle.envelopeGold
            }

            ArtImage {
                id: rap

                objectName: "grabButton"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 222
                width: 92
                height: 92
                artName: "ZRLiveRedEnvelopRap"
                visible: root.mode !== ZRLiveRedEnvelopView.FetchingLast
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("抢红包")

                RotationAnimation on rotation  {
                    running: root.mode === ZRLiveRedEnvelopView.Grabbing
                    from: 0
                    to: 360
                    duration: 800
                    loops: Animation.Infinite
                }

                TapHandler {
                    onTapped: root.card.rapBtnClick()
                }
            }

            BaseRotateLoadingView {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 240
                width: 40
                height: 40
                running: root.mode === ZRLiveRedEnvelopView.FetchingLast
            }

            ArtImage {
                objectName: "envelopeClose"
                x: parent.width - 35
                y: 15
                width: 20
                height: 20
                artName: "ZRLiveRedEnvelopCloseNew"
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("关闭")

                TapHandler {
                    onTapped: root.card.tapBgView()
                }
            }
        }

        // The amount and the lucky list.
        Column {
            anchors.fill: parent
            anchors.topMargin: 20
            spacing: 10
            visible: root.grab && root.mode === ZRLiveRedEnvelopView.Rapped

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 61
                height: 61
                radius: 30.5
                color: CommentsStyle.envelopeGold

                CachedImage {
                    anchors.centerIn: parent
                    width: 55
                    height: 55
                    url: root.card.avatar
                    placeholder: "ZRIconImageDefault"
                    round: true
                }
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.card.rappedNickname
                textFormat: Text.PlainText
                font: Theme.font(15)
                color: CommentsStyle.ink
            }

            Row {
                objectName: "envelopeAmount"
                anchors.horizontalCenter: parent.horizontalCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: root.card.amountText

                Text {
                    text: root.card.amountDigits.length > 0 ? root.card.amountDigits : root.card.amountText
                    font: Theme.font(20)
                    color: "black"
                }

                Text {
                    anchors.baseline: parent.children[0].baseline
                    text: qsTr("金币")
                    font: Theme.font(12)
                    color: "black"
                    visible: root.card.amountDigits.length > 0
                }
            }

            Rectangle {
                width: parent.width
                height: 30
                color: CommentsStyle.countBackground

                Text {
                    anchors.centerIn: parent
                    text: root.card.countLine
                    font: Theme.font(12)
                    color: CommentsStyle.countText
                }
            }

            ListView {
                objectName: "luckyList"
                width: parent.width
                height: 287
                clip: true
                model: root.card.luckyList
                Accessible.role: Accessible.List
                Accessible.name: qsTr("手气")

                delegate: Item {
                    id: lucky

                    required property int rowStyle
                    required property string avatar
                    required property string nickname
                    required property string badge
                    required property string money

                    width: ListView.view.width
                    height: rowStyle === ZRLiveRedEnvelopRappedList.More ? 42 : 49

                    Row {
                        anchors.centerIn: parent
                        spacing: 4
                        visible: lucky.rowStyle === ZRLiveRedEnvelopRappedList.More

                        Text {
                            objectName: "showMoreLucky"
                            text: qsTr("点击加载更多  ")
                            font: Theme.font(13)
                            color: "#ffa9aa"
                            Accessible.role: Accessible.Button
                            Accessible.name: text
                        }

                        ArtImage {
                            width: 12
                            height: 12
                            anchors.verticalCenter: parent.verticalCenter
                            artName: "ZRArrowDown"
                        }
                    }

                    TapHandler {
                        enabled: lucky.rowStyle === ZRLiveRedEnvelopRappedList.More
                        onTapped: root.card.luckyList.showMoreAudienceCell()
                    }

                    Item {
                        anchors.fill: parent
                        visible: lucky.rowStyle !== ZRLiveRedEnvelopRappedList.More

                        CachedImage {
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: 36
                            height: 36
                            url: lucky.avatar
                            placeholder: "ZRIconImageDefault"
                            round: true
                        }

                        Text {
                            x: 58
                            width: parent.width - 58 - 80
                            anchors.verticalCenter: parent.verticalCenter
                            text: lucky.nickname
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.font(13)
                            color: CommentsStyle.ink
                        }

                        Row {
                            anchors.right: parent.right
                            anchors.rightMargin: 15
                            y: 6
                            spacing: 2
                            visible: lucky.rowStyle === ZRLiveRedEnvelopRappedList.Top

                            ArtImage {
                                width: 14
                                height: 12
                                artName: "ZRLiveRedEnvelopWinnerNew"
                            }

                            Text {
                                text: qsTr("最佳手气")
                                font: Theme.font(11)
                                color: "black"
                            }
                        }

                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 15
                            anchors.verticalCenter: lucky.rowStyle === ZRLiveRedEnvelopRappedList.Top ? undefined : parent.verticalCenter
                            y: lucky.rowStyle === ZRLiveRedEnvelopRappedList.Top ? 24 : 0
                            text: lucky.money
                            font: Theme.font(13)
                            color: CommentsStyle.ink
                        }

                        Rectangle {
                            x: 12
                            anchors.bottom: parent.bottom
                            width: parent.width - 27
                            height: 1
                            color: CommentsStyle.envelopeLine
                        }
                    }
                }
            }
        }

        // Emptied: a taxi coupon, once the server has issued it.
        Column {
            anchors.fill: parent
            anchors.topMargin: 25
            spacing: 20
            visible: root.grab && root.mode === ZRLiveRedEnvelopView.Failed

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("红包被抢光了")
                font: Theme.font(20)
                color: CommentsStyle.envelopeAction
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.card.couponIssued ? qsTr("打车券已经发送到您的滴滴账户中") : qsTr("不要伤心，澄屿台送你滴滴打车现金券")
                font: Theme.font(13)
                color: CommentsStyle.ink
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: root.card.couponIssued
                text: qsTr("请到滴滴打车中查看")
                font: Theme.font(15)
                color: CommentsStyle.ink
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: root.card.couponIssued
                text: root.card.couponAmount + " " + qsTr("有效日期") + root.card.couponExpiry
                font: Theme.font(15)
                color: CommentsStyle.ink
            }

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 50
                height: 40
                radius: 7
                color: "#f2f2f2"
                border.color: "#e5e5e5"
                visible: !root.card.couponIssued

                TextInput {
                    objectName: "couponPhone"
                    anchors.fill: parent
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator {
                        regularExpression: /[0-9]{0,11}/
                    }
                    font: Theme.font(15)
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTr("输入手机号，领取打车券")
                    onTextEdited: root.card.phone = text
                }
            }

            Rectangle {
                objectName: "getCoupon"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width * 0.825
                height: width * 0.156
                radius: 7
                color: root.card.phoneValid ? CommentsStyle.envelopeAction : CommentsStyle.envelopeDisabled
                visible: !root.card.couponIssued
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("立即领取")

                Text {
                    anchors.centerIn: parent
                    text: qsTr("立即领取")
                    font: Theme.font(15)
                    color: "white"
                }

                TapHandler {
                    enabled: root.card.phoneValid && !root.card.busy
                    onTapped: root.card.getCoupons()
                }
            }
        }

        // The anchor's hand-out offer.
        Item {
            anchors.fill: parent
            visible: !root.grab

            Text {
                y: 36
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("随机红包")
                font: Theme.font(20)
                color: "red"
            }

            ArtImage {
                objectName: "handOutClose"
                x: parent.width - 41
                y: 18
                width: 20
                height: 20
                artName: "ZRLiveRedEnvelopPerformerClose"
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("关闭")

                TapHandler {
                    onTapped: root.card.tapBgView()
                }
            }

            ArtImage {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 89
                width: 97
                height: 110
                artName: "ZRLiveRedEnvelopRedImage"
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 227

                Text {
                    text: root.card.priceDigits + " "
                    font: Theme.font(20)
                    color: "red"
                }

                Text {
                    anchors.baseline: parent.children[0].baseline
                    text: qsTr("金币")
                    font: Theme.font(12)
                    color: "black"
                }
            }

            Text {
                y: 261
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("金币不足时，钻石抵扣")
                font: Theme.font(12)
                color: CommentsStyle.ink
                opacity: 0.5
            }

            Text {
                y: 288
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("未领取完的红包将直接返还")
                font: Theme.font(12)
                color: CommentsStyle.ink
                opacity: 0.5
            }

            Rectangle {
                objectName: "sendEnvelope"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height - 70
                width: 259
                height: 40
                radius: 10
                color: CommentsStyle.envelopeAction
                opacity: root.card.busy ? 0.6 : 1
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("发红包")

                Text {
                    anchors.centerIn: parent
                    text: qsTr("发红包")
                    font: Theme.font(15)
                    color: "white"
                }

                TapHandler {
                    onTapped: root.card.sendBtnClick()
                }
            }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: toastText.implicitWidth + 24
        height: 36
        radius: 6
        color: Qt.rgba(0, 0, 0, 0.75)
        visible: root.card.toast.length > 0

        Text {
            id: toastText

            anchors.centerIn: parent
            text: root.card.toast
            textFormat: Text.PlainText
            font: Theme.font(14)
            color: "white"
        }
    }
}
