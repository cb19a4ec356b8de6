pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Wallet

// 兑换: the diamond balance, then so many coins for so many diamonds; the confirm and result panels over it all.
KitScreen {
    id: screen

    readonly property ZRExchangeCoinViewController exchange: controller as ZRExchangeCoinViewController

    objectName: "exchangeScreen"

    Rectangle {
        width: parent.width
        height: Math.max(0, -items.contentY + items.originY)
        color: Theme.walletHeader
    }

    CKBasePagedTableView {
        id: items

        objectName: "exchangeList"
        anchors.fill: parent
        pages: screen.exchange.items
        interactive: screen.exchange.tableEnabled

        boundHeader: Rectangle {
            width: items.width
            height: 65
            color: Theme.walletHeader

            ArtImage {
                id: gem

                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 45
                height: 45
                artName: "ZRPayBigMasonry"
            }

            Text {
                id: caption

                anchors.left: gem.right
                anchors.leftMargin: 13
                y: gem.y
                width: 100
                height: 25
                text: qsTr("余额")
                font: Theme.font(13)
                color: Theme.walletCaption
            }

            Text {
                objectName: "exchangeBalance"
                anchors.left: caption.left
                y: caption.y + caption.height - 4
                width: parent.width - 100
                height: 20
                text: screen.exchange.balance
                textFormat: Text.PlainText
                font: Theme.font(20)
                color: Theme.textOnAccent
            }
        }

        delegate: Rectangle {
            id: item

            required property var record
            required property int row

            objectName: "exchangeItem." + row
            width: items.width
            height: 64
            color: Theme.surface
            Accessible.role: Accessible.Button
            Accessible.name: item.record.coins

            ArtImage {
                x: 16
                y: 19.5
                width: 25
                height: 25
                artName: "ZRPaySmallCoin"
            }

            Text {
                x: 53
                width: parent.width / 2
                height: 64
                text: item.record.coins
                textFormat: Text.PlainText
                font: Theme.font(15)
                color: Theme.walletText
                verticalAlignment: Text.AlignVCenter
            }

            Rectangle {
                anchors.right: parent.right
                anchors.rightMargin: 16
                y: 17
                width: 100
                height: 30
                radius: 15
                clip: true
                color: "transparent"
                border.width: 0.5
                border.color: Theme.walletSale

                ArtImage {
                    x: 8
                    y: 8
                    width: 20
                    height: 14
                    artName: "ZRPaySmallMasonry"
                }

                Text {
                    x: 34
                    y: 5
                    width: 60
                    height: 20
                    text: item.record.diamonds
                    textFormat: Text.PlainText
                    font: Theme.font(15)
                    color: Theme.walletText
                    elide: Text.ElideRight
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 0.5
                color: Theme.walletLine
            }

            TapHandler {
                enabled: screen.exchange.tableEnabled
                onTapped: screen.exchange.didSelectRow(item.row)
            }
        }
    }

    WalletBusyOverlay {
        objectName: "exchangeOverlay"
        parent: screen
        visible: screen.exchange.busy
    }

    WalletPanelView {
        objectName: "confirmPanel"
        parent: screen
        panel: screen.exchange.confirmPanel

        Text {
            y: 20
            width: 250
            height: 30
            text: qsTr("确定用钻石兑换金币？")
            font: Theme.font(15)
            color: Theme.walletGrey
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Rectangle {
            y: 69
            width: 250
            height: 1
            color: Theme.walletLine
        }

        PanelButton {
            objectName: "confirmCancel"
            y: 69
            width: 125
            text: qsTr("取消")
            enabled: screen.exchange.confirmPanel !== null && !screen.exchange.confirmPanel.answered
            onClicked: screen.exchange.confirmPanel.finishButtonTag(1001)
        }

        Rectangle {
            x: 124.5
            y: 69
            width: 1
            height: 51
            color: Theme.walletLine
        }

        PanelButton {
            objectName: "confirmOk"
            x: 125
            y: 69
            width: 125
            accent: true
            text: qsTr("确定")
            enabled: screen.exchange.confirmPanel !== null && !screen.exchange.confirmPanel.answered
            onClicked: screen.exchange.confirmPanel.finishButtonTag(1002)
        }
    }

    WalletPanelView {
        id: result

        readonly property ZRPaySuccessOrFailView shownPanel: screen.exchange.resultPanel
        readonly property bool live: shownPanel !== null && !shownPanel.answered

        objectName: "resultPanel"
        parent: screen
        panel: shownPanel
        boxWidth: 276
        boxHeight: 229

        ArtImage {
            x: 100.5
            y: 23
            width: 75
            height: 75
            artName: result.shownPanel && result.shownPanel.success ? "ZRRechargeSuccess" : "ZRRechargeFaile"
        }

        Text {
            objectName: "resultTitle"
            y: 112
            width: 276
            height: 30
            text: result.shownPanel ? result.shownPanel.notes : ""
            textFormat: Text.PlainText
            font: Theme.font(17)
            color: Theme.walletText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Text {
            objectName: "resultMessage"
            y: 142
            width: 276
            height: 30
            text: result.shownPanel ? result.shownPanel.msg : ""
            textFormat: Text.PlainText
            font: Theme.font(13)
            color: Theme.walletGrey
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Rectangle {
            y: 178
            width: 276
            height: 1
            color: Theme.walletLine
        }

        PanelButton {
            objectName: "resultDone"
            y: 178
            width: 276
            accent: true
            visible: result.shownPanel !== null && result.shownPanel.success
            enabled: result.live
            text: qsTr("完成")
            onClicked: result.shownPanel.finishButtonTag(1001)
        }

        PanelButton {
            objectName: "resultCancel"
            y: 178
            width: 138
            visible: result.shownPanel !== null && !result.shownPanel.success
            enabled: result.live
            text: qsTr("取消")
            onClicked: result.shownPanel.cancelButtonTag()
        }

        Rectangle {
            x: 137.5
            y: 178
            width: 1
            height: 51
            visible: result.shownPanel !== null && !result.shownPanel.success
            color: Theme.walletLine
        }

        PanelButton {
            objectName: "resultRetry"
            x: 138
            y: 178
            width: 138
            accent: true
            visible: result.shownPanel !== null && !result.shownPanel.success
            enabled: result.live
            text: qsTr("再试一次")
            onClicked: result.shownPanel.finishButtonTag(1001)
        }
    }
}
