import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// A photo post as a grid tile: the feed card 10 points below the tile's top; its comment button opens the post.
WaterfallCell {
    id: cell

    required property var record
    property FeedItemActions actions: null

    objectName: "userPhotoCollectionCell"
    height: card.height + 10

    FeedCardView {
        id: card

        y: 10
        width: cell.width
        record: cell.record
        row: 0
        hideFollow: true
        actions: cell.actions
    }
}
