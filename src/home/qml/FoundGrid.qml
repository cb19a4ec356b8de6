import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The newest lives, three to a row, under the header of topics and talents; the end asks for more.
GridView {
    id: grid

    required property ZRLiveFoundViewController found

    objectName: "foundGrid"
    anchors.fill: parent
    clip: true
    model: grid.found.lives
    cellWidth: width / 3
    cellHeight: cellWidth
    cacheBuffer: cellHeight * 3
    boundsBehavior: Flickable.DragOverBounds
    onAtYEndChanged: {
        if (atYEnd && count > 0 && grid.found.lives.canLoadMore && !grid.found.lives.loadingMore)
            grid.found.lives.loadMore();
    }

    header: FoundHeaderView {
        id: header

        readonly property FoundGrid owner: GridView.view as FoundGrid

        width: owner.width
        found: owner.found
        // Topics that arrive after the lives grow the header above them; a grid at its top shows them.
        onHeightChanged: {
            if (!header.owner.moving && header.owner.contentY < header.owner.originY + 400)
                header.owner.positionViewAtBeginning();
        }
    }

    delegate: Item {
        id: cover

        required property var record
        required property int row
        readonly property FoundGrid owner: GridView.view as FoundGrid

        objectName: "foundLive." + row
        width: owner.cellWidth
        height: owner.cellHeight
        Accessible.role: Accessible.Button
        Accessible.name: record.name

        CachedImage {
            anchors.fill: parent
            anchors.margins: 0.75
            url: cover.record.cover

            Text {
                x: 5
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                width: parent.width - 10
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
            onTapped: cover.owner.found.open(cover.row)
        }
    }

    KeepsPlace {
        view: grid
        pages: grid.found.lives
    }
}
