pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Wallet

// 提现记录: each withdrawal's amount, time and state, or a picture when there are none.
KitScreen {
    id: screen

    readonly property ZRLiveTopupViewController topup: controller as ZRLiveTopupViewController

    objectName: "topupScreen"

    ListView {
        id: records

        objectName: "topupList"
        anchors.fill: parent
        visible: !screen.topup.showsEmptyState
        model: screen.topup.records
        clip: true
        reuseItems: true

        delegate: Rectangle {
            id: entry

            required property var record
            required property int row

            objectName: "topup." + row
            width: records.width
            height: 55
            color: Theme.surface

            Text {
                x: Theme.widthWith6Width(14.3)
                y: 7.6
                text: entry.record.amount
                textFormat: Text.PlainText
                font: Theme.font(15)
                color: Theme.text
            }

            Text {
                x: Theme.widthWith6Width(14.3)
                y: 31
                text: entry.record.date
                textFormat: Text.PlainText
                font: Theme.font(12)
                color: Theme.walletHint
            }

            Text {
                anchors.right: parent.right
                anchors.rightMargin: Theme.widthWith6Width(14.6)
                anchors.verticalCenter: parent.verticalCenter
                text: entry.record.state
                textFormat: Text.PlainText
                font: Theme.font(15)
                color: Theme.walletHint
                horizontalAlignment: Text.AlignRight
            }

            Rectangle {
                anchors.bottom: parent.bottom
                x: 15
                width: parent.width - 15
                height: 0.5
                color: Theme.separator
            }
        }
    }

    Rectangle {
        objectName: "topupEmpty"
        anchors.fill: parent
        visible: screen.topup.showsEmptyState
        color: Theme.surface

        ArtImage {
            id: picture

            anchors.horizontalCenter: parent.horizontalCenter
            y: Theme.heightWith6Height(249) - Theme.statusBarHeight - Theme.navigationBarHeight
            width: Theme.widthWith6Width(209)
            height: Theme.heightWith6Height(105)
            artName: "ZRLiveTopupDefault"
        }

        Text {
            anchors.top: picture.bottom
            anchors.topMargin: Theme.heightWith6Height(33)
            width: parent.width
            text: qsTr("还没有任何提现记录")
            font: Theme.font(Theme.heightWith6Height(17))
            color: Theme.textSecondary
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
