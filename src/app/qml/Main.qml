import QtQuick
import QtQuick.Window
import Chengyutai.UiKit
import Chengyutai.App
import Chengyutai.Account
import Chengyutai.ShareSettings

// The phone-shaped window: a 375 x 667 point screen scaled to fit whatever size the window has.
Window {
    id: window

    required property AppDelegate app

    width: Theme.screenWidth
    height: Theme.screenHeight
    minimumWidth: Theme.screenWidth / 2
    minimumHeight: Theme.screenHeight / 2
    visible: true
    title: qsTr("澄屿台")
    color: Theme.letterbox

    Item {
        id: screen

        objectName: "screen"
        width: Theme.screenWidth
        height: Theme.screenHeight
        anchors.centerIn: parent
        scale: Math.min(window.width / width, window.height / height)
        clip: true

        KitRoot {
            anchors.fill: parent
            base: RootView {
                anchors.fill: parent
                focus: true
                app: window.app
            }
        }

        // Sharing slides up over everything, and an outside application's sheet over that.
        SharePanelLayer {
            anchors.fill: parent
        }

        ShareTargetSheetView {
            anchors.fill: parent
        }

        // The me tab's withdrawal binding asks its consent over everything; screens that bind have their own sheet.
        ConsentSheetView {
            visible: ConsentSheet.asking && window.app.asksBindingConsent
        }
    }

    // Pictures are decoded for the pixels the scaled screen really covers.
    Binding {
        target: Display
        property: "renderScale"
        value: screen.scale * window.Screen.devicePixelRatio
    }
}
