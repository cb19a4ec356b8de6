pragma ComponentBehavior: Bound
import QtQuick
import QtMultimedia
import Chengyutai.UiKit
import Chengyutai.MediaKit
import Chengyutai.LiveRoom
import Chengyutai.GoingLive

// The room: the live's picture over its cover, and above it the overlay of header, audience, comments, bottom bar
// and hearts. A vertical swipe pages to another live, a sideways drag clears the overlay away.
FocusScope {
    id: room

    property CKBaseViewController controller
    readonly property LiveRoomScreen screen: controller as LiveRoomScreen
    readonly property LiveVisit visit: screen ? screen.visit : null
    readonly property bool videoShown: screen !== null && screen.media !== null && screen.media.showingVideo
    // Covers fill the screen: they are decoded for its pixels, not at whatever size they were sent.
    readonly property int coverWidth: Math.ceil(width * Display.renderScale)
    readonly property int coverHeight: Math.ceil(height * Display.renderScale)

    objectName: "liveRoom"
    Accessible.name: visit ? visit.anchorName : ""
    clip: true

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // The page that carries the live; it follows the finger while a vertical swipe is under way.
    Item {
        id: page

        width: room.width
        height: room.height

        Image {
            id: cover

            objectName: "roomCover"
            anchors.fill: parent
            source: room.width > 0 && room.visit && room.visit.cover.length > 0 ? "image://cache/" + room.visit.cover : ""
            sourceSize.width: room.coverWidth
            sourceSize.height: room.coverHeight
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            opacity: room.videoShown && room.visit && room.visit.landscape ? 0 : 1
        }

        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: room.videoShown ? 0 : 0.35
        }

        VideoOutput {
            id: video

            // A landscape stream sits below the header at its own height; a portrait one fills the room.
            readonly property bool wide: room.visit !== null && room.visit.landscape && room.visit.videoAspect > 0

            objectName: "roomVideo"
            y: wide ? 118 : 0
            width: parent.width
            height: wide ? parent.width * room.visit.videoAspect : parent.height
            fillMode: room.visit && room.visit.landscape ? VideoOutput.PreserveAspectFit : VideoOutput.PreserveAspectCrop
            opacity: room.videoShown ? 1 : 0

            Behavior on opacity  {
                NumberAnimation {
                    duration: 250
                }
            }
            // A live's pictures are drawn here as they come from the decoder; a replay's and the anchor's own go to
            // the sink.
            LiveVideo {
                objectName: "roomLiveVideo"
                anchors.fill: parent
                videoSink: video.videoSink
                fillMode: video.fillMode
            }

            Component.onCompleted: if (room.screen)
                room.screen.setVideoSink(video.videoSink)
            // The players let go of the sink before it goes.
            Component.onDestruction: if (room.screen)
                room.screen.setVideoSink(null)
        }

        // Touches that no control of the overlay takes: taps send hearts, drags page or clear the screen.
        Item {
            objectName: "touchLayer"
            anchors.fill: parent

            DragHandler {
                id: drag

                objectName: "roomDrag"
                target: null
                enabled: room.screen !== null && room.screen.alertText.length === 0
                onTranslationChanged: {
                    if (Math.abs(translation.y) > Math.abs(translation.x) && room.screen.navigator.canPage)
                        page.y = translation.y;
                }
                onActiveChanged: {
                    if (active)
                        return;
                    const dy = translation.y;
                    const dx = translation.x;
                    if (Math.abs(dy) > Math.abs(dx) && room.screen.navigator.canPage && Math.abs(dy) > room.height / 5) {
                        settle.to = dy < 0 ? -room.height : room.height;
                        settle.step = dy < 0 ? 1 : -1;
                    } else {
                        settle.to = 0;
                        settle.step = 0;
                        if (Math.abs(dx) > room.width / 5 && Math.abs(dx) > Math.abs(dy))
                            room.screen.cleared = dx > 0;
                    }
                    settle.start();
                }
            }

            NumberAnimation {
                id: settle

                property int step: 0

                target: page
                property: "y"
                duration: 300
                easing.type: Easing.OutCubic
                onFinished: {
                    if (step !== 0)
                        room.screen.page(step);
                    page.y = 0;
                }
            }

            // The viewer's own hearts: a touch-down anywhere on the picture; the screen decides whether it counts.
            TapHandler {
                objectName: "roomTap"
                enabled: room.screen !== null && room.screen.kind === LiveRoomScreen.Audience && !room.screen.cleared
                onPressedChanged: if (pressed)
                    room.screen.like()
            }
        }

        RoomOverlay {
            id: overlay

            z: 1
            width: parent.width
            height: parent.height
            screen: room.screen
            visit: room.visit
            x: room.screen && room.screen.cleared ? room.width : 0

            Behavior on x  {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.OutCubic
                }
            }
        }

        // It stays when the overlay slides away; over the overlay, unless something covers the room or the gift
        // panel stands where it is.
        RoomLockButton {
            x: 10
            y: room.height - height - 10
            z: held || (overlay.giftPanelUp && !locked) ? 0.5 : 2
            // The gift panel is see-through: the button steps away under it, as the bottom bar does.
            visible: room.screen !== null && room.screen.kind !== LiveRoomScreen.Replay && (locked || !overlay.giftPanelUp && !overlay.typing)
            screen: room.screen
        }
    }

    // Covers of the lives above and below, seen while swiping.
    Image {
        objectName: "previousCover"
        width: room.width
        height: room.height
        y: page.y - room.height
        visible: page.y > 0
        source: room.width > 0 && room.screen && room.screen.navigator.previousCover.length > 0 ? "image://cache/" + room.screen.navigator.previousCover : ""
        sourceSize.width: room.coverWidth
        sourceSize.height: room.coverHeight
        fillMode: Image.PreserveAspectCrop
    }
    Image {
        objectName: "nextCover"
        width: room.width
        height: room.height
        y: page.y + room.height
        visible: page.y < 0
        source: room.width > 0 && room.screen && room.screen.navigator.nextCover.length > 0 ? "image://cache/" + room.screen.navigator.nextCover : ""
        sourceSize.width: room.coverWidth
        sourceSize.height: room.coverHeight
        fillMode: Image.PreserveAspectCrop
    }

    AudienceGuideView {
        anchors.fill: parent
        model: room.screen ? room.screen.guide : null
        visible: room.screen !== null && room.screen.kind === LiveRoomScreen.Audience && room.screen.guide.shown
    }

    ScreenshotPreview {
        anchors.fill: parent
        shot: room.screen ? room.screen.screenshot : null
    }

    SystemInfoPanelView {
        anchors.fill: parent
        panel: room.screen ? room.screen.systemInfo : null
    }

    // The anchor's filter and camera buttons, while his own broadcast is what the room shows.
    Repeater {
        id: broadcastButtons

        readonly property BroadcastMedia broadcastMedia: room.screen ? room.screen.media as BroadcastMedia : null

        model: broadcastMedia !== null && !(room.screen && room.screen.cleared) ? 1 : 0

        BroadcastButtons {
            anchors.fill: parent
            broadcast: broadcastButtons.broadcastMedia ? broadcastButtons.broadcastMedia.broadcast : null
        }
    }

    CloseLiveLayer {
        anchors.fill: parent
        screen: room.screen
        visible: room.screen !== null && room.screen.confirmingEnd
    }

    RoomAlert {
        anchors.fill: parent
        screen: room.screen
        visible: room.screen !== null && room.screen.alertText.length > 0
    }
}
