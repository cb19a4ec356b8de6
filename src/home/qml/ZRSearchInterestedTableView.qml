pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// "你可能感兴趣的用户": members worth following, shown while nothing is typed; dragging puts the keyboard away.
CKBasePagedTableView {
    id: table

    required property UserSearch search

    signal dragBegan

    objectName: "interestedList"
    pages: search.interested
    onMovementStarted: dragBegan()

    boundHeader: Rectangle {
        height: 31
        color: Theme.background

        Text {
            x: 15
            width: 180
            height: 30
            verticalAlignment: Text.AlignVCenter
            text: qsTr("你可能感兴趣的用户")
            font: Theme.font(12)
            color: Theme.textTertiary
        }
    }

    delegate: ZRSearchInterestedTableCell {
        width: table.width
        onOpened: row => table.search.openInterested(row)
    }
}
