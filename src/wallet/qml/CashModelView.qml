import QtQuick
import Chengyutai.UiKit
import Chengyutai.Wallet

// 提现: to WeChat or to Alipay, and the official account to follow.
KitScreen {
    id: screen

    readonly property ZRLiveCashModelViewController choice: controller as ZRLiveCashModelViewController

    objectName: "cashModelScreen"

    WalletButton {
        id: weChat

        objectName: "cashWeiXin"
        x: 41
        y: 134 - Theme.statusBarHeight - Theme.navigationBarHeight
        width: parent.width - 82
        cornerRadius: 8
        text: qsTr("提现到微信")
        onClicked: screen.choice.cashWeiXinBtnTag()
    }

    WalletButton {
        id: alipay

        objectName: "cashAlipay"
        x: 41
        anchors.top: weChat.bottom
        anchors.topMargin: 19
        width: parent.width - 82
        cornerRadius: 8
        text: qsTr("提现到支付宝")
        onClicked: screen.choice.cashAlipayBtnTag()
    }

    Text {
        id: hint

        objectName: "officialAccount"
        x: 15
        anchors.top: alipay.bottom
        anchors.topMargin: 20
        width: parent.width - 30
        height: 30
        text: qsTr("关注微信公众号：") + "<font color=\"#FF6826\">" + screen.choice.officialAccount + "</font>"
        textFormat: Text.StyledText
        font: Theme.font(15)
        color: Theme.walletHint
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("关注微信公众号：") + screen.choice.officialAccount

        TapHandler {
            onTapped: screen.choice.tapView()
        }
    }

    Text {
        x: 15
        anchors.top: hint.top
        anchors.topMargin: 20
        width: parent.width - 30
        height: 30
        text: qsTr("提现、充值等相关操作更加便捷")
        font: Theme.font(15)
        color: Theme.walletHint
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
