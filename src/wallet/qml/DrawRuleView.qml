import QtQuick
import Chengyutai.UiKit
import Chengyutai.Wallet

// A withdrawal rules page: its address, opened in the application's web view.
KitScreen {
    id: screen

    readonly property ZRDrawRuleViewController rules: controller as ZRDrawRuleViewController

    objectName: "drawRuleScreen"
    backgroundColor: Theme.surface

    Column {
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 16

        Text {
            objectName: "ruleAddress"
            width: parent.width
            text: screen.rules.addressText.length > 0 ? screen.rules.addressText : qsTr("页面地址无效")
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
            font: Theme.caption
            color: Theme.textSecondary
            horizontalAlignment: Text.AlignHCenter
        }

        WalletButton {
            objectName: "openRules"
            anchors.horizontalCenter: parent.horizontalCenter
            enabled: screen.rules.addressText.length > 0
            text: qsTr("打开页面")
            onClicked: screen.rules.openPage()
        }
    }
}
