import QtQuick
import Chengyutai.UiKit
import Chengyutai.Account

// One line of text: the nickname or the signature.
KitScreen {
    id: view

    readonly property ZRModifyUserInputViewController screen: controller as ZRModifyUserInputViewController

    objectName: "userInputScreen"

    barItems: Text {
        objectName: "inputDone"
        text: qsTr("确定")
        font: Theme.body
        color: Theme.accent
        rightPadding: 12
        TapHandler {
            onTapped: view.screen.btnDoneClick()
        }
        Accessible.role: Accessible.Button
        Accessible.name: text
    }

    AccountField {
        objectName: "input"
        y: 35
        x: Theme.margin
        width: parent.width - 2 * Theme.margin
        value: view.screen ? view.screen.text : ""
        function accept(text: string): bool {
            view.screen.text = text;
            return true;
        }
        Component.onCompleted: field.forceActiveFocus()
    }
}
