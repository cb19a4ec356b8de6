import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// The conversation's pictures full size, on black: a swipe goes to the next or the one before, a tap closes.
Rectangle {
    id: viewer

    required property ChatConversation conversation
    readonly property string source: conversation ? conversation.viewerSource : ""

    objectName: "chatPhotoViewer"
    color: "black"
    visible: conversation !== null && conversation.viewerRow >= 0
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("图片")

    Image {
        anchors.fill: parent
        source: viewer.source.startsWith("file:") ? viewer.source : ""
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        visible: viewer.source.startsWith("file:")
    }
    CachedImage {
        anchors.fill: parent
        url: viewer.source.startsWith("file:") ? "" : viewer.source
        placeholder: "ZRPhotoImageDefault"
        fillMode: Image.PreserveAspectFit
        visible: !viewer.source.startsWith("file:")
    }

    // A picture the server no longer keeps.
    Rectangle {
        objectName: "chatPhotoExpired"
        anchors.fill: parent
        color: "black"
        visible: viewer.conversation !== null && viewer.conversation.viewerExpired

        ArtImage {
            id: overdue

            x: (parent.width - 130) / 2
            y: (parent.height - 102) * 0.3
            width: 130
            height: 102
            artName: "ZRLiveOverdue"
            fillMode: Image.PreserveAspectFit
        }
        Text {
            x: overdue.x
            y: overdue.y + overdue.height + 21
            width: 130
            height: 20
            text: qsTr("照片已过期")
            horizontalAlignment: Text.AlignHCenter
            color: "white"
            font: Theme.font(15)
        }
    }

    DragHandler {
        id: swipe

        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        onActiveChanged: {
            if (active || Math.abs(translation.x) < 40)
                return;
            viewer.conversation.swipeViewer(translation.x > 0);
        }
    }
    TapHandler {
        onTapped: viewer.conversation.closeViewer()
    }
}
