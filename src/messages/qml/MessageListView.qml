import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// One list of the message centre with the cells of its kind; new fans stand above the others under their header.
// The empty state shows only when the server said the list is empty.
Item {
    id: view

    required property MessageList list

    signal rowTapped(int row)
    signal iconClicked(int row)
    signal pictureClicked(int row)
    signal newFanTapped(int index)

    readonly property bool fans: list.kind === 3

    CKBasePagedTableView {
        id: rows

        objectName: "messageRows"
        anchors.fill: parent
        pages: view.list.pages

        header: view.fans ? newFans : null
        delegate: view.list.kind === 2 ? systemCell : (view.fans ? fanCell : actionCell)
    }

    Component {
        id: newFans

        Column {
            width: rows.width
            visible: view.fans && view.list.newFans.length > 0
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
                model: view.fans ? view.list.newFans : []

                delegate: ZRMessageNewFriendCell {
                    required property var modelData
                    required property int index

                    width: rows.width
                    record: modelData
                    row: index
                    namePrefix: "newFanRow."
                    onTapped: row => view.newFanTapped(row)
                }
            }

            // Over the fans seen before, when there are any.
            Rectangle {
                width: parent.width
                height: rows.count > 0 ? 25 : 0
                color: Theme.background
            }
        }
    }

    Component {
        id: actionCell

        ZRMessageCell {
            width: rows.width
            onTapped: row => view.rowTapped(row)
            onIconClicked: row => view.iconClicked(row)
            onPictureClicked: row => view.pictureClicked(row)
        }
    }

    Component {
        id: systemCell

        ZRMessageSystemCell {
            width: rows.width
            onTapped: row => view.rowTapped(row)
        }
    }

    Component {
        id: fanCell

        ZRMessageNewFriendCell {
            width: rows.width
            onTapped: row => view.rowTapped(row)
        }
    }

    EmptyState {
        objectName: "messageEmpty"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.3
        width: parent.width - 80
        visible: view.list.pages.empty
        imageName: view.list.pages.emptyImage
        text: view.list.pages.emptyText
    }
}
