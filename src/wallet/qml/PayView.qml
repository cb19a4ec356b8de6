pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Wallet

// The payment test page: its five actions as one group of rows, drawn like the settings' rows.
KitScreen {
    id: screen

    readonly property PayViewController page: controller as PayViewController

    objectName: "payScreen"
    backgroundColor: Theme.background

    Column {
        y: 15
        width: parent.width

        Repeater {
            id: rows

            model: [{
                    "name": "weiXinPay",
                    "title": qsTr("微信支付")
                }, {
                    "name": "drawFromeWeixin",
                    "title": qsTr("微信提现")
                }, {
                    "name": "alipayButton",
                    "title": qsTr("支付宝支付")
                }, {
                    "name": "myIcome",
                    "title": qsTr("我的收益")
                }, {
                    "name": "foundButton",
                    "title": qsTr("发现")
                }]

            delegate: AbstractButton {
                id: button

                required property var modelData
                required property int index

                objectName: modelData.name
                width: screen.width
                height: 50
                text: modelData.title
                focusPolicy: Qt.NoFocus
                Accessible.name: text
                Accessible.role: Accessible.Button
                onClicked: {
                    switch (button.modelData.name) {
                    case "weiXinPay":
                        screen.page.weiXinPayBTh();
                        break;
                    case "drawFromeWeixin":
                        screen.page.drawFromeBTh();
                        break;
                    case "alipayButton":
                        screen.page.alipayButtonBTh();
                        break;
                    default:
                        screen.page.myIcomeBth();
                    }
                }

                contentItem: Item {
                    Text {
                        x: 15
                        anchors.verticalCenter: parent.verticalCenter
                        text: button.text
                        font: Theme.font(15)
                        color: Theme.text
                    }

                    ArtImage {
                        anchors.right: parent.right
                        anchors.rightMargin: 15
                        anchors.verticalCenter: parent.verticalCenter
                        width: 13
                        height: 13
                        artName: "ZRTableViewCellRightArrow"
                    }
                }
                background: Rectangle {
                    color: button.pressed ? Theme.surfacePressed : Theme.surface

                    Rectangle {
                        x: 15
                        anchors.bottom: parent.bottom
                        width: parent.width - x
                        height: 0.5
                        color: Theme.separator
                        visible: button.index < rows.count - 1
                    }
                }
            }
        }
    }
}
