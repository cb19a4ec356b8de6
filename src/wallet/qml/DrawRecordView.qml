pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Wallet

// 提现记录 of the design's samples: a balance over six rows.
KitScreen {
    id: screen

    readonly property ZRDrawRecordViewController draws: controller as ZRDrawRecordViewController

    objectName: "drawRecordScreen"

    CKBasePagedTableView {
        id: rows

        objectName: "drawRecordList"
        anchors.fill: parent
        pages: screen.draws.records

        boundHeader: Item {
            width: rows.width
            height: 80

            Rectangle {
                width: parent.width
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
                    anchors.leftMargin: 16
                    y: gem.y
                    text: qsTr("余额")
                    font: Theme.font(13)
                    color: Theme.walletCaption
                }

                Text {
                    objectName: "drawRecordBalance"
                    anchors.left: gem.right
                    anchors.leftMargin: 13
                    y: caption.y + caption.height - 4 + 8
                    text: screen.draws.balance
                    font: Theme.font(20)
                    color: Theme.textOnAccent
                }
            }
        }

        boundFooter: Item {
            width: rows.width
            height: 12
        }

        delegate: Rectangle {
            id: draw

            required property var record
            required property int row

            objectName: "drawRecord." + row
            width: rows.width
            height: 54
            color: Theme.surface

            ArtImage {
                id: icon

                x: 16
                y: 15.5
                width: 22
                height: 22
                artName: "ZRDrawRecordSucces"
            }

            Text {
                id: coins

                anchors.left: icon.right
                anchors.leftMargin: 9
                y: icon.y - 3.5
                height: 25
                text: draw.record.coins
                font: Theme.font(15)
                color: Theme.walletText
                verticalAlignment: Text.AlignVCenter
            }

            Text {
                anchors.left: coins.left
                anchors.top: coins.bottom
                text: draw.record.time
                font: Theme.font(12)
                color: Theme.walletGrey
            }

            Text {
                anchors.right: parent.right
                anchors.rightMargin: 16
                width: parent.width / 2
                height: 53
                text: draw.record.money
                font: Theme.font(15)
                color: Theme.walletText
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 0.5
                color: Theme.walletLine
            }
        }
    }
}
