pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Wallet

// 提现到支付宝: amount, account, name and the SMS code, then 确认提现.
KitScreen {
    id: screen

    readonly property ZRLiveCashAlipayViewController form: controller as ZRLiveCashAlipayViewController

    objectName: "cashAlipayScreen"

    component FormField: TextField {
        id: field

        required property int role

        height: 30
        font: Theme.font(17)
        color: Theme.text
        placeholderTextColor: Theme.textTertiary
        background: null
        Accessible.name: placeholderText
        onTextEdited: screen.form.textChanging(field.role, field.text)
        onActiveFocusChanged: {
            if (activeFocus)
                screen.form.textFieldDidBeginEditing(field.role);
        }
    }

    component Caption: Text {
        height: 30
        font: Theme.font(17)
        color: Theme.text
        verticalAlignment: Text.AlignVCenter
    }

    Flickable {
        anchors.fill: parent
        contentHeight: height + 100
        contentY: screen.form.contentOffset

        Rectangle {
            id: amountPanel

            y: 15
            width: parent.width
            height: 50
            color: Theme.surface

            Caption {
                x: 15
                y: 10
                width: 100
                text: qsTr("提现金额")
            }

            FormField {
                id: amount

                objectName: "amountField"
                role: ZRLiveCashAlipayViewController.Amount
                x: 115
                y: 12
                width: parent.width - 150
                horizontalAlignment: TextInput.AlignRight
                inputMethodHints: Qt.ImhDialableCharactersOnly
                placeholderText: qsTr("最少100")
                // An amount that the form refused is emptied.
                Connections {
                    target: screen.form

                    function onChanged() {
                        if (screen.form.amount !== amount.text)
                            amount.text = screen.form.amount;
                    }
                }
            }

            Caption {
                x: parent.width - 30
                y: 10
                width: 30
                text: qsTr("元")
            }
        }

        Text {
            id: withdrawable

            objectName: "withdrawable"
            anchors.top: amountPanel.bottom
            width: parent.width - 15
            height: 35
            text: qsTr("今日可提现： %1元").arg(screen.form.totalCashString)
            textFormat: Text.PlainText
            font: Theme.font(12)
            color: Theme.walletHint
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
        }

        Rectangle {
            id: accountPanel

            anchors.top: withdrawable.bottom
            width: parent.width
            height: 100
            color: Theme.surface

            Caption {
                x: 15
                y: 10
                width: 60
                text: qsTr("支付宝")
            }

            FormField {
                objectName: "accountField"
                role: ZRLiveCashAlipayViewController.Account
                x: 75
                y: 12
                width: parent.width - 90
                placeholderText: qsTr("请输入支付宝账户")
            }

            Rectangle {
                x: 15
                y: 49
                width: parent.width - 15
                height: 0.5
                color: Theme.walletLine
            }

            Caption {
                x: 15
                y: 60
                width: 60
                text: qsTr("姓名")
            }

            FormField {
                objectName: "nameField"
                role: ZRLiveCashAlipayViewController.Name
                x: 75
                y: 62
                width: parent.width - 90
                placeholderText: qsTr("请输入真实姓名")
            }
        }

        Rectangle {
            id: phonePanel

            anchors.top: accountPanel.bottom
            anchors.topMargin: 15
            width: parent.width
            height: 100
            color: Theme.surface

            Caption {
                x: 15
                y: 10
                width: 80
                text: qsTr("手机号")
            }

            Caption {
                objectName: "mobile"
                x: 95
                y: 10
                width: parent.width - 110
                text: screen.form.mobile
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
            }

            Rectangle {
                x: 15
                y: 49
                width: parent.width - 15
                height: 0.5
                color: Theme.walletLine
            }

            FormField {
                objectName: "codeField"
                role: ZRLiveCashAlipayViewController.Code
                x: 15
                y: 59.5
                width: parent.width / 2
                inputMethodHints: Qt.ImhDigitsOnly
                placeholderText: qsTr("请输入验证码")
            }

            AbstractButton {
                id: verification

                objectName: "verificationButton"
                x: parent.width - 100
                y: 49.5
                width: 100
                height: 50
                enabled: screen.form.codeEnabled
                text: screen.form.codeTitle
                Accessible.name: text
                Accessible.role: Accessible.Button
                onClicked: screen.form.verificationBtnTag()

                contentItem: Text {
                    text: verification.text
                    font: Theme.font(12)
                    color: verification.enabled ? Theme.walletAccent : Theme.walletGrey
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    color: Theme.surface
                }
            }
        }

        WalletButton {
            objectName: "cashAlipaySubmit"
            x: 15
            anchors.top: phonePanel.bottom
            anchors.topMargin: 20
            width: parent.width - 30
            height: 44
            cornerRadius: 8
            enabled: screen.form.submitEnabled
            text: qsTr("确认提现")
            onClicked: screen.form.cashAlipayBtnTag()
        }
    }
}
