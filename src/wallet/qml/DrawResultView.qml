import QtQuick
import Chengyutai.UiKit
import Chengyutai.Wallet

// The outcome of a WeChat withdrawal: success with the design's sample figures, or failure.
KitScreen {
    id: screen

    readonly property ZRDrawSuccessOrFailViewController result: controller as ZRDrawSuccessOrFailViewController
    readonly property bool success: result.success

    objectName: "drawResultScreen"

    ArtImage {
        id: picture

        anchors.horizontalCenter: parent.horizontalCenter
        y: 116 - Theme.statusBarHeight - Theme.navigationBarHeight
        width: 75
        height: 75
        artName: screen.success ? "ZRDrawSuccess" : "ZRDrawFail"
    }

    Text {
        id: outcome

        objectName: "drawOutcome"
        y: picture.y + 90
        width: parent.width
        height: 30
        text: screen.success ? qsTr("提现申请成功,请去微信查看") : qsTr("提现失败")
        font: Theme.font(15)
        color: Theme.walletText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Text {
        id: account

        anchors.top: outcome.bottom
        width: parent.width
        height: 30
        visible: screen.success
        text: qsTr("提现微信账号：") + qsTr("王小明")
        font: Theme.font(13)
        color: Theme.walletGrey
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Rectangle {
        id: panel

        anchors.top: screen.success ? account.bottom : outcome.bottom
        anchors.topMargin: 35
        width: parent.width
        height: 53
        color: Theme.surface

        Text {
            x: screen.success ? 20 : 0
            width: screen.success ? implicitWidth : parent.width
            height: parent.height
            text: screen.success ? qsTr("成功提现：") : qsTr("失败原因：位置网络错误")
            font: Theme.font(15)
            color: Theme.walletGrey
            horizontalAlignment: screen.success ? Text.AlignLeft : Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Text {
            x: 80
            width: parent.width / 2
            height: parent.height
            visible: screen.success
            text: qsTr("1000元")
            font: Theme.font(15)
            color: Theme.walletGrey
            verticalAlignment: Text.AlignVCenter
        }

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 20
            width: parent.width / 2
            height: parent.height
            visible: screen.success
            text: qsTr("24小时到账")
            font: Theme.font(13)
            color: Theme.walletGrey
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
        }
    }

    WalletButton {
        objectName: "drawResultFinish"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: panel.bottom
        anchors.topMargin: 71
        width: 143
        text: screen.success ? qsTr("完成") : qsTr("确定")
        onClicked: screen.result.finishBth()
    }
}
