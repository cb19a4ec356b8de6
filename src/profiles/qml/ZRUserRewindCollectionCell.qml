import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// A replay as a grid tile: the feed card 10 points below the tile's top; a tap on its comment button does nothing.
WaterfallCell {
    id: cell

    required property var record
    property FeedItemActions actions: null

    objectName: "userRewindCollectionCell"
    height: card.height + 10

    FeedCardView {
        id: card

        y: 10
        width: cell.width
        record: cell.record
        row: 0
        hideFollow: true
        actions: cell.actions
        commentsTakeTaps: false
    }
}
