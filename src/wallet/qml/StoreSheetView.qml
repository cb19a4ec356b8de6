import QtQuick
import Chengyutai.UiKit
import Chengyutai.Wallet

// The store's confirm sheet: the product, its price, and whether to pay.
Rectangle {
    id: sheet

    objectName: "storeSheet"
    anchors.fill: parent
    color: Theme.scrim
    visible: StoreSheet.asking
    z: 100

    TapHandler {
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: content.implicitHeight + 40
        color: Theme.surface
        radius: 14

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }

        Column {
            id: content

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 20
            spacing: 14

            Text {
                width: parent.width
                text: qsTr("确认购买")
                font: Theme.title
                color: Theme.text
                horizontalAlignment: Text.AlignHCenter
            }

            Row {
                width: parent.width

                Text {
                    objectName: "storeSheetProduct"
                    width: parent.width / 2
                    text: StoreSheet.product
                    textFormat: Text.PlainText
                    font: Theme.body
                    color: Theme.text
                }

                Text {
                    objectName: "storeSheetPrice"
                    width: parent.width / 2
                    text: StoreSheet.price
                    textFormat: Text.PlainText
                    font: Theme.font(17, true)
                    color: Theme.walletAccent
                    horizontalAlignment: Text.AlignRight
                }
            }

            Text {
                width: parent.width
                text: qsTr("将从你的账户扣款，购买后不可退款。")
                wrapMode: Text.Wrap
                font: Theme.caption
                color: Theme.textSecondary
            }

            WalletButton {
                objectName: "storeConfirm"
                width: parent.width
                text: qsTr("确认支付")
                onClicked: StoreSheet.confirm()
            }

            WalletButton {
                objectName: "storeCancel"
                width: parent.width
                text: qsTr("取消")
                onClicked: StoreSheet.cancel()

                background: Rectangle {
                    radius: 21
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.walletLine
                }
                contentItem: Text {
                    text: qsTr("取消")
                    font: Theme.font(17)
                    color: Theme.walletGrey
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
