import QtQuick
import Chengyutai.UiKit

// Shows the top screen of a navigation stack. It stands in for the kit's animated navigation view until the
// application's window moves onto the kit's root.
Loader {
    id: mirror

    required property NavigationStack stack
    readonly property CKBaseViewController topScreen: stack ? stack.top : null

    source: topScreen ? topScreen.view : ""

    Binding {
        target: mirror.item
        property: "controller"
        value: mirror.topScreen
        when: mirror.item !== null
    }
}
