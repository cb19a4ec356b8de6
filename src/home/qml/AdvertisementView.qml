import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The launch advertisement: a cached picture with its countdown, or a cached video played once, and 跳过.
KitScreen {
    id: screen

    readonly property ZRAdvertisementViewController ad: controller as ZRAdvertisementViewController

    objectName: "advertisement"
    backgroundColor: Theme.background

    CachedImage {
        anchors.fill: parent
        url: screen.ad ? screen.ad.picture : ""
        placeholder: ""

        TapHandler {
            onTapped: screen.ad.pushToDetailView()
        }
    }

    // Over the picture and under 跳过; it takes no touches, so a tap reaches the picture beneath. Made only for a
    // video: its output starts the multimedia back end, which a start with a picture or with nothing never needs.
    Loader {
        readonly property bool wanted: screen.ad !== null && screen.ad.playsVideo

        function load() {
            if (wanted && !item)
                setSource("AdvertisementVideo.qml", {
                        "ad": screen.ad
                    });
        }

        anchors.fill: parent
        visible: screen.ad !== null && screen.ad.videoFile.length > 0
        onWantedChanged: load()
        Component.onCompleted: load()
    }

    Rectangle {
        objectName: "skipAd"
        anchors.right: parent.right
        anchors.rightMargin: 15
        y: 10
        width: 62
        height: 31
        radius: height / 2
        color: Theme.scrim
        visible: screen.ad !== null && (screen.ad.picture.length > 0 || screen.ad.videoFile.length > 0)
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("跳过")

        Text {
            anchors.centerIn: parent
            text: screen.ad && screen.ad.countdown > 0 ? qsTr("跳过 %1").arg(screen.ad.countdown) : qsTr("跳过")
            font: Theme.font(13)
            color: "white"
        }

        // It takes the touch for itself, so that a tap on 跳过 reaches no picture beneath, which the tap has closed.
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: screen.ad.cancelTimerAndClose()
        }
    }
}
