import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Profiles

// The three grid cells, one above the other, as a waterfall grid would hold them.
Flickable {
    id: grid

    required property var member
    required property var photo
    required property var replay
    required property FeedItemActions actions

    contentHeight: cells.height

    Column {
        id: cells

        width: grid.width

        ZRUserCollectionCell {
            width: grid.width
            height: 64
            record: grid.member
        }

        ZRUserPhotoCollectionCell {
            width: grid.width
            record: grid.photo
            actions: grid.actions
        }

        ZRUserRewindCollectionCell {
            width: grid.width
            record: grid.replay
            actions: grid.actions
        }
    }
}
