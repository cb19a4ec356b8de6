pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// Above the fans of a list, those that are new, under their header; a gap follows when older fans come below.
Column {
    id: header

    property CKBasePagedTableView rows
    property MessageList list

    signal fanTapped(int index)

    width: rows ? rows.width : 0
    visible: list !== null && list.kind === 3 && list.newFans.length > 0
    height: visible ? implicitHeight : 0

    Rectangle {
        width: parent.width
        height: 25
        color: Theme.background

        Text {
            x: 15
            width: parent.width - 115
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("新的好友")
            font: Theme.font(12)
            color: "#7b7b8b"
        }
    }

    Repeater {
        model: header.list !== null && header.list.kind === 3 ? header.list.newFans : []

        delegate: ZRMessageNewFriendCell {
            required property var modelData
            required property int index

            width: header.width
            record: modelData
            row: index
            namePrefix: "newFanRow."
            onTapped: row => header.fanTapped(row)
        }
    }

    // Over the fans seen before, when there are any.
    Rectangle {
        width: parent.width
        height: header.rows && header.rows.count > 0 ? 25 : 0
        color: Theme.background
    }
}
