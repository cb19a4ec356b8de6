import QtQuick
import QtQuick.Window
import Chengyutai.UiKit
import Chengyutai.ShareSettings

Window {
    width: Theme.screenWidth
    height: Theme.screenHeight
    color: Theme.background
    title: "Web pages"
    visible: true

    KitRoot {
        anchors.fill: parent
    }

    SharePanelLayer {
        anchors.fill: parent
    }

    ShareTargetSheetView {
        anchors.fill: parent
    }
}
