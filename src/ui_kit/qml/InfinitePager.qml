pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit

// Three pages, one above the other and each as tall as the pager; the middle one is current. A drag, the wheel
// or a scroll request moves a page, and the pager's model recentres on the new entry.
Flickable {
    id: flick

    required property ZRInfiniteView pager
    // Makes the item for a page: page0, page1 and page2 get the entries' indexes.
    property Component page
    property bool settling: false

    function settleAt(page) {
        flick.pager.settle(page);
        flick.settling = false;
        flick.contentY = flick.height;
    }

    contentWidth: width
    contentHeight: height * 3
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    interactive: pager.scrollEnabled && pager.interactive && !settling
    clip: true
    pixelAligned: true
    Component.onCompleted: {
        contentY = height;
        pager.mirrored = true;
    }
    Component.onDestruction: pager.mirrored = false
    onHeightChanged: if (!moving && !settling)
        contentY = height
    onMovementEnded: {
        const page = Math.round(contentY / height);
        if (page === 1) {
            snap.to = height;
            snap.page = 1;
        } else {
            snap.to = page * height;
            snap.page = page;
        }
        snap.start();
    }

    NumberAnimation {
        id: snap

        property int page: 1

        target: flick
        property: "contentY"
        duration: 300
        easing.type: Easing.OutCubic
        onStarted: flick.settling = true
        onFinished: flick.settleAt(page)
    }

    Connections {
        function onScrollRequested(page) {
            snap.to = page * flick.height;
            snap.page = page;
            snap.start();
        }

        target: flick.pager
    }

    Repeater {
        model: 3

        Loader {
            id: slot

            required property int index

            y: index * flick.height
            width: flick.width
            height: flick.height
            sourceComponent: flick.page
            onLoaded: item.pageIndex = Qt.binding(() => slot.index === 0 ? flick.pager.index0 : (slot.index === 1 ? flick.pager.index1 : flick.pager.index2))
        }
    }
}
