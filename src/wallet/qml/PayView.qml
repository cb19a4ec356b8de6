pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Wallet

// The payment test page's five buttons.
KitScreen {
    id: screen

    readonly property PayViewController page: controller as PayViewController

    objectName: "payScreen"
    backgroundColor: Theme.walletHeader

    Repeater {
        model: [{
                "name": "weiXinPay",
                "title": qsTr("微信支付"),
                "top": 150,
                "height": 44
            }, {
                "name": "drawFromeWeixin",
                "title": qsTr("微信提现"),
                "top": 200,
                "height": 44
            }, {
                "name": "alipayButton",
                "title": qsTr("支付宝支付"),
                "top": 250,
                "height": 60
            }, {
                "name": "myIcome",
                "title": qsTr("我的收益"),
                "top": 300,
                "height": 60
            }, {
                "name": "foundButton",
                "title": qsTr("发现"),
                "top": 350,
                "height": 60
            }]

        delegate: AbstractButton {
            id: button

            required property var modelData

            objectName: modelData.name
            x: 100
            y: modelData.top - Theme.statusBarHeight - Theme.navigationBarHeight
            width: 80
            height: modelData.height
            text: modelData.title
            Accessible.name: text
            Accessible.role: Accessible.Button
            onClicked: {
                switch (button.modelData.name) {
                case "weiXinPay":
                    screen.page.weiXinPayBTh();
                    break;
                case "drawFromeWeixin":
                    screen.page.drawFromBTh();
                    break;
                case "alipayButton":
                    screen.page.alipayButtonBTh();
                    break;
                default:
                    screen.page.myIcomeBth();
                }
            }

            contentItem: Text {
                text: button.text
                font: Theme.font(15)
                color: Theme.textOnAccent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: null
        }
    }
}
