import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The hot page on the home tab.
HotView {
    required property CKBaseViewController controller

    objectName: "hotPage"
    hot: (controller as ZRHomePageController).hotView
}
