pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The newest lives, three to a row, under the header of topics and talents; the end asks for more.
BoundGridView {
    id: grid

    required property ZRLiveFoundViewController found

    // Three whole-point squares to a row, the room left over shared out as the gaps between columns and rows and
    // above and below them: 124 points with 1.5-point gaps on a 375-point page.
    readonly property real side: Math.floor((width - 2) / 3)
    readonly property real gap: (width - 3 * side) / 2

    objectName: "foundGrid"
    anchors.fill: parent
    clip: true
    model: grid.found.lives
    // A third each, so that three fit; a square moves over by what its column's gaps add to that.
    cellWidth: width / 3
    cellHeight: side + gap
    bottomMargin: gap
    cacheBuffer: cellHeight * 3
    boundsBehavior: Flickable.DragOverBounds
    onAtYEndChanged: {
        if (atYEnd && count > 0 && grid.found.lives.canLoadMore && !grid.found.lives.loadingMore)
            grid.found.lives.loadMore();
    }

    boundHeader: FoundHeaderView {
        id: header

        found: grid.found
        // Set once the header is made: the grid is still making it while it first takes its height.
        property bool made: false

        Component.onCompleted: made = true
        // Topics that arrive after the lives grow the header above them; a grid at its top shows them.
        onHeightChanged: {
            if (made && !grid.moving && grid.contentY < grid.originY + 400)
                grid.positionViewAtBeginning();
        }
    }

    delegate: Item {
        id: cover

        required property var record
        required property int row

        objectName: "foundLive." + row
        width: grid.cellWidth
        height: grid.cellHeight
        Accessible.role: Accessible.Button
        Accessible.name: record.name

        // Each square lies a gap below the one above it, or below the header.
        CachedImage {
            objectName: "foundCover"
            x: (cover.row % 3) * (grid.side + grid.gap - grid.cellWidth)
            y: grid.gap
            width: grid.side
            height: grid.side
            url: cover.record.cover
            placeholder: ""

            Rectangle {
                anchors.fill: parent
                z: -1
                color: "#e0e0e0"
            }

            Text {
                x: 5
                y: parent.height - 22
                width: parent.width - 35
                height: 22
                verticalAlignment: Text.AlignVCenter
                text: cover.record.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(12, true)
                color: "white"
                style: Text.Raised
                styleColor: Qt.rgba(48 / 255, 18 / 255, 0, 0.6)
            }
        }

        TapHandler {
            onTapped: grid.found.open(cover.row)
        }
    }

    KeepsPlace {
        view: grid
        pages: grid.found.lives
    }
}
