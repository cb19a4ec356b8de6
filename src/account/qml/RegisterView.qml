import QtQuick
import Chengyutai.UiKit
import Chengyutai.Account

// Registration by phone, and the reset of a forgotten password.
KitScreen {
    id: view

    readonly property ZRMobileRegisterViewController screen: controller as ZRMobileRegisterViewController

    objectName: "registerScreen"

    Column {
        anchors.fill: parent
        anchors.margins: Theme.margin
        anchors.topMargin: 25
        spacing: 10
        visible: view.screen !== null

        SmsCodeForm {
            width: parent.width
            request: view.screen ? view.screen.sms : null
            screen: view.screen
        }

        AccountField {
            objectName: "password"
            width: parent.width
            hint: view.screen ? view.screen.passwordPlaceholder : ""
            echoMode: TextInput.Password
            value: view.screen ? view.screen.password : ""
            function accept(text: string): bool {
                view.screen.setPassword(text);
                return true;
            }
        }

        Item {
            width: 1
            height: 8
        }

        AccountButton {
            objectName: "confirm"
            width: parent.width
            text: view.screen ? view.screen.confirmTitle : ""
            enabled: view.screen ? view.screen.confirmEnabled : false
            onClicked: view.screen.registerAction()
        }
    }

    BusyOverlay {
        visible: view.screen ? view.screen.busy : false
    }
}
