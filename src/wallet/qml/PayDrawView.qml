pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Wallet

// The earlier WeChat withdrawal form: an amount, four sample figures, the rules and "微信提现".
KitScreen {
    id: screen

    readonly property ZRPayDrawViewController draw: controller as ZRPayDrawViewController

    objectName: "payDrawScreen"

    TapHandler {
        onTapped: amount.focus = false
    }

    Rectangle {
        id: topPanel

        width: parent.width
        height: 118
        color: Theme.surface

        Text {
            x: 16
            y: 20
            width: 100
            height: 30
            text: qsTr("提现金额")
            font: Theme.font(15)
            color: Theme.walletGrey
            verticalAlignment: Text.AlignVCenter
        }

        ArtImage {
            id: dollar

            x: 16
            y: 62
            width: 10
            height: 15
            artName: "ZRDollar"
        }

        TextField {
            id: amount

            objectName: "drawAmount"
            x: dollar.x + 20
            y: 55
            width: parent.width - 72
            height: 30
            font: Theme.font(32)
            color: Theme.walletText
            placeholderText: qsTr("输入提现金额")
            placeholderTextColor: Theme.textTertiary
            inputMethodHints: Qt.ImhDigitsOnly
            background: null
            Accessible.name: placeholderText
            onAccepted: focus = false
        }

        Rectangle {
            x: 16
            y: 92
            width: parent.width - 32
            height: 0.5
            color: Theme.walletLine
        }
    }

    Rectangle {
        id: middle

        y: 133
        width: parent.width
        height: 156
        color: Theme.surface

        Repeater {
            model: [{
                    "caption": qsTr("今日可提现"),
                    "value": screen.draw.currentDayDraw,
                    "top": 0,
                    "height": 50,
                    "strong": true
                }, {
                    "caption": qsTr("可提总额"),
                    "value": screen.draw.drawTotal,
                    "top": 53,
                    "height": 40,
                    "strong": true
                }, {
                    "caption": qsTr("钻石收入"),
                    "value": screen.draw.masonryIncome,
                    "top": 88,
                    "height": 35,
                    "strong": false
                }, {
                    "caption": qsTr("补贴奖金"),
                    "value": screen.draw.bonusSubsidy,
                    "top": 118,
                    "height": 30,
                    "strong": false
                }]

            delegate: Item {
                id: figure

                required property var modelData
                required property int index

                y: modelData.top
                width: middle.width
                height: modelData.height

                Text {
                    x: 16
                    width: parent.width / 2
                    height: parent.height
                    text: figure.modelData.caption
                    font: Theme.font(15)
                    color: figure.modelData.strong ? Theme.walletText : Theme.walletGrey
                    verticalAlignment: Text.AlignVCenter
                }

                Text {
                    objectName: "drawFigure." + figure.index
                    x: parent.width / 2 - 16
                    width: parent.width / 2
                    height: parent.height
                    text: figure.modelData.value
                    font: Theme.font(15)
                    color: figure.modelData.strong ? Theme.walletText : Theme.walletGrey
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Rectangle {
            y: 50
            x: 16
            width: parent.width - 16
            height: 0.5
            color: Theme.walletLine
        }
    }

    AbstractButton {
        id: rules

        objectName: "drawRules"
        anchors.top: middle.bottom
        anchors.topMargin: 23
        x: 16
        height: 30
        width: 160
        text: qsTr("提现及补贴规则")
        Accessible.name: text
        onClicked: screen.draw.drawRuleBth()

        contentItem: Row {
            spacing: 6

            ArtImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                artName: "ZRPayWarn"
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: rules.text
                font: Theme.font(13)
                color: Theme.walletCaption
            }
        }
        background: null
    }

    WalletButton {
        objectName: "weiXinDraw"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: rules.bottom
        anchors.topMargin: 23
        text: qsTr("微信提现")
        onClicked: screen.draw.drawBth()
    }

    AbstractButton {
        id: questions

        objectName: "drawQuestions"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 23
        height: 30
        width: 100
        text: qsTr("常见问题")
        Accessible.name: text
        onClicked: screen.draw.questionBth()

        contentItem: Text {
            text: questions.text
            font: Theme.font(13)
            color: Theme.walletCaption
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: null
    }
}
