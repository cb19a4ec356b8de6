pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit

// The turning banner strip: pictures side by side, turned by its model's timer or by a swipe, with page dots.
Item {
    id: banner

    property alias strip: stripModel
    property alias urls: stripModel.urls
    property real cornerRadius: Theme.radius

    implicitHeight: 120
    Accessible.role: Accessible.List
    Accessible.name: qsTr("横幅")

    ZRRotateScrollView {
        id: stripModel
    }

    ListView {
        id: pictures

        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: 0
        preferredHighlightEnd: width
        highlightMoveDuration: 400
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: banner.strip.urls
        currentIndex: banner.strip.currentIndex
        onMovementStarted: banner.strip.held = true
        onMovementEnded: {
            banner.strip.held = false;
            banner.strip.currentIndex = currentIndex;
        }

        delegate: Item {
            id: page

            required property int index
            required property string modelData

            width: pictures.width
            height: pictures.height

            Rectangle {
                id: card

                anchors.fill: parent
                radius: banner.cornerRadius
                color: Theme.accentSoft
                clip: true

                CachedImage {
                    anchors.fill: parent
                    url: page.modelData
                    placeholder: "ZRLiveImageDefault"
                }
            }

            TapHandler {
                onTapped: banner.strip.tap(page.index)
            }

            Accessible.role: Accessible.Button
            Accessible.name: qsTr("横幅 %1").arg(index + 1)
            objectName: "bannerPage" + index
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        spacing: 5
        visible: banner.strip.urls.length > 1

        Repeater {
            model: banner.strip.urls.length

            Rectangle {
                required property int index
                readonly property bool current: index === banner.strip.currentIndex

                width: current ? 14 : 6
                height: 6
                radius: 3
                color: Theme.textOnAccent
                opacity: current ? 1 : 0.55

                Behavior on width  {
                    NumberAnimation {
                        duration: 200
                    }
                }
            }
        }
    }
}
