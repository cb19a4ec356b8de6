pragma ComponentBehavior: Bound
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
        id: table

        objectName: "messageRows"
        anchors.fill: parent
        pages: view.list.pages
        showsEmptyState: false

        boundHeader: view.fans ? newFans : null
        delegate: view.list.kind === 2 ? systemCell : (view.fans ? fanCell : actionCell)
    }

    Component {
        id: newFans

        NewFansHeader {
            rows: table
            list: view.list
            onFanTapped: index => view.newFanTapped(index)
        }
    }

    Component {
        id: actionCell

        ZRMessageCell {
            width: table.width
            onTapped: row => view.rowTapped(row)
            onIconClicked: row => view.iconClicked(row)
            onPictureClicked: row => view.pictureClicked(row)
        }
    }

    Component {
        id: systemCell

        ZRMessageSystemCell {
            width: table.width
            onTapped: row => view.rowTapped(row)
        }
    }

    Component {
        id: fanCell

        ZRMessageNewFriendCell {
            width: table.width
            onTapped: row => view.rowTapped(row)
        }
    }

    // The line alone, centred, on a short screen; on a taller one the picture at a fixed height with the line below.
    Item {
        objectName: "messageEmpty"
        anchors.fill: parent
        visible: view.list.pages.empty
        Accessible.role: Accessible.StaticText
        Accessible.name: emptyText.text

        ArtImage {
            id: emptyPicture

            objectName: "messageEmptyPicture"
            visible: !view.list.emptyLineOnly
            anchors.horizontalCenter: parent.horizontalCenter
            y: view.list.emptyPictureTop
            width: 208
            height: 112
            artName: view.list.pages.emptyImage
        }

        Text {
            id: emptyText

            objectName: "messageEmptyText"
            anchors.horizontalCenter: parent.horizontalCenter
            y: view.list.emptyLineOnly ? (parent.height - height) / 2 : emptyPicture.y + emptyPicture.height + 33
            width: parent.width - 80
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: view.list.pages.emptyText
            textFormat: Text.PlainText
            font: Theme.font(15)
            color: Theme.textSecondary
        }
    }
}
