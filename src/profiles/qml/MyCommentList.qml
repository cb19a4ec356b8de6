pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Profiles

// 我发出的: the member's comments, each beside the post it is on; a row opens the post.
CKBasePagedTableView {
    id: list

    required property ZRMyCommentView comments

    objectName: "myComments"
    pages: comments.comments

    delegate: Rectangle {
        id: cell

        required property var record
        required property int row

        objectName: "commentRow." + row
        width: list.width
        height: 80
        color: tap.pressed ? Theme.surfacePressed : "#ffffff"
        Accessible.role: Accessible.Button
        Accessible.name: record.comment

        CachedImage {
            id: thumbnail

            anchors.right: parent.right
            anchors.rightMargin: 15
            y: 15
            width: 51
            height: 51
            url: cell.record.thumbnail
            placeholder: "ZRLiveImageDefault"
        }

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 15
            y: 15
            anchors.right: thumbnail.left
            anchors.rightMargin: 20
            maximumLineCount: 2
            wrapMode: Text.WrapAnywhere
            elide: Text.ElideRight
            text: cell.record.comment
            textFormat: Text.PlainText
            font: Theme.font(15)
            color: "#181716"
        }

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 15
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 15
            text: cell.record.commentTime
            textFormat: Text.PlainText
            font: Theme.font(12)
            color: "#888888"
        }

        Rectangle {
            x: 15
            anchors.bottom: parent.bottom
            width: parent.width - x
            height: 0.5
            color: Theme.separator
        }

        TapHandler {
            id: tap

            onTapped: list.comments.comments.select(cell.row)
        }
    }
}
