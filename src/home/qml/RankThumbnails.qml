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
            readonly property RankThumbnails strip: parent as RankThumbnails

            objectName: "rankThumbnail." + strip.row + "." + index
            width: strip.cell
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
                onTapped: picture.strip.rank.selectPhotoBth(picture.strip.row, picture.index)
            }
        }
    }
}
