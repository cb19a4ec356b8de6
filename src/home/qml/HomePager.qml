pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The home tab's two pages side by side, the followed feed and the hot page; a swipe turns them.
ListView {
    id: pager

    required property ZRHomePageController home
    readonly property real position: width > 0 ? contentX / width : 0

    orientation: ListView.Horizontal
    snapMode: ListView.SnapOneItem
    highlightRangeMode: ListView.StrictlyEnforceRange
    highlightMoveDuration: 350
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    model: 2

    delegate: ScreenBody {
        required property int index

        width: pager.width
        height: pager.height
        controller: pager.home
        view: Qt.resolvedUrl(index === 0 ? "FollowedFeed.qml" : "HomeHotPage.qml")
    }
}
