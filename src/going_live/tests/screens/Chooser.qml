import QtQuick
import QtQuick.Window
import Chengyutai.UiKit
import Chengyutai.GoingLive

Window {
    id: root

    required property ZRPublishPhotoOrLive chooser

    width: Theme.screenWidth
    height: Theme.screenHeight
    color: Theme.background
    title: "Chooser"
    visible: true

    PublishPhotoOrLiveView {
        model: root.chooser
    }
}
