import QtQuick

// Two pages side by side, one in view. `current` brings a page in; a swipe, where allowed, settles on the nearer
// page and reports where it came to rest.
Flickable {
    id: pager

    required property int current
    property bool swipeable: true
    property alias first: firstPage.data
    property alias second: secondPage.data

    signal settled(real offsetX, real pageWidth)

    clip: true
    contentWidth: width * 2
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: swipeable
    onCurrentChanged: slide.restartTo(current * width, false)
    onWidthChanged: contentX = current * width
    onMovementEnded: {
        const page = Math.max(0, Math.min(1, Math.round(contentX / width)));
        slide.restartTo(page * width, true);
    }

    NumberAnimation {
        id: slide

        property bool fromSwipe: false

        function restartTo(x, swiped) {
            stop();
            fromSwipe = swiped;
            to = x;
            start();
        }

        target: pager
        property: "contentX"
        duration: 350
        easing.type: Easing.OutCubic
        onFinished: {
            if (fromSwipe)
                pager.settled(pager.contentX, pager.width);
        }
    }

    Item {
        id: firstPage

        width: pager.width
        height: pager.height
    }

    Item {
        id: secondPage

        x: pager.width
        width: pager.width
        height: pager.height
    }
}
