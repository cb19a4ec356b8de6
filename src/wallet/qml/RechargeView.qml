pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Wallet

// 充值: the balance on the dark band, the coin products, and customer service below them.
KitScreen {
    id: screen

    readonly property ZRRechargeViewController recharge: controller as ZRRechargeViewController

    objectName: "rechargeScreen"

    // The dark band follows a pull past the top.
    Rectangle {
        width: parent.width
        height: Math.max(0, -products.contentY + products.originY)
        color: Theme.walletHeader
    }

    CKBasePagedTableView {
        id: products

        objectName: "productList"
        anchors.fill: parent
        pages: screen.recharge.products

        boundHeader: Rectangle {
            width: products.width
            height: 107
            color: Theme.walletHeader

            ArtImage {
                id: coin

                x: parent.width / 2 - Theme.widthWith6Width(61.3)
                y: Theme.heightWith6Height(17)
                width: Theme.widthWith6Width(23)
                height: width
                artName: "ZRPayBigCoin"
            }

            Text {
                x: coin.x + coin.width + Theme.widthWith6Width(8.3)
                y: coin.y
                text: qsTr("金币")
                font: Theme.font(13)
                color: Theme.walletCaption
            }

            Text {
                objectName: "rechargeBalance"
                width: parent.width
                height: 46
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Theme.heightWith6Height(17)
                text: screen.recharge.balance
                textFormat: Text.PlainText
                font: Theme.font(33)
                color: Theme.textOnAccent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        delegate: Rectangle {
            id: product

            required property var record
            required property int row

            objectName: "product." + row
            width: products.width
            height: 64
            color: Theme.surface
            Accessible.role: Accessible.Button
            Accessible.name: product.record.coins

            ArtImage {
                x: Theme.widthWith6Width(15)
                y: 19.5
                width: 25
                height: 25
                artName: "ZRPaySmallCoin"
            }

            Text {
                id: coins

                x: 53
                anchors.verticalCenter: parent.verticalCenter
                text: product.record.coins
                textFormat: Text.PlainText
                font: Theme.font(15)
                color: Theme.walletText
            }

            Text {
                anchors.left: coins.right
                anchors.leftMargin: 3
                anchors.baseline: coins.baseline
                visible: product.record.sale.length > 0
                text: product.record.sale
                textFormat: Text.PlainText
                font: Theme.font(12)
                color: Theme.walletSale
            }

            Rectangle {
                anchors.right: parent.right
                anchors.rightMargin: 16
                y: 17
                width: Theme.widthWith6Width(100)
                height: 30.5
                radius: height / 2
                color: Theme.surface
                border.width: 1
                border.color: Theme.walletAccent

                Text {
                    anchors.centerIn: parent
                    text: product.record.price
                    textFormat: Text.PlainText
                    font: Theme.font(14)
                    color: Theme.walletAccent
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 0.5
                color: Theme.walletLine
            }

            TapHandler {
                onTapped: screen.recharge.didSelectRow(product.row)
            }
        }

        boundFooter: Item {
            width: products.width
            height: 50

            Text {
                objectName: "customerService"
                anchors.centerIn: parent
                width: parent.width
                height: 30
                text: screen.recharge.serviceLead + "<u><font color=\"#FF6826\">" + screen.recharge.serviceNumber + "</font></u>"
                textFormat: Text.StyledText
                font: Theme.font(13)
                color: Theme.walletGrey
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.Button
                Accessible.name: screen.recharge.serviceLead + screen.recharge.serviceNumber
            }

            TapHandler {
                onTapped: screen.recharge.cellBut()
            }
        }
    }

    WalletBusyOverlay {
        objectName: "purchaseOverlay"
        parent: screen
        visible: screen.recharge.busy
        text: qsTr("购买中,请稍后")
    }

    StoreSheetView {
        parent: screen
    }
}
