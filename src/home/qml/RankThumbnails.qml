pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// A ranked member's latest pictures in a row; a tap opens the one tapped.
Row {
    id: thumbnails

    required property ZRPeopleRankViewController rank
    required property int row
    required property var pictures
    required property real cell

    spacing: 2

    Repeater {
        model: thumbnails.pictures

        delegate: CachedImage {
            id: picture

            required property var modelData
            required property int index
            objectName: "rankThumbnail." + thumbnails.row + "." + index
            width: thumbnails.cell
            height: width
            url: modelData.cover

            ArtImage {
                x: 6
                y: 8
                width: 32
                height: 18
                visible: picture.modelData.live
                artName: "ZRHomeLiveMark"
            }

            TapHandler {
                onTapped: thumbnails.rank.selectPhotoBth(thumbnails.row, picture.index)
            }
        }
    }
}
