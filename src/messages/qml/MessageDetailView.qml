import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// One list of the message centre: praises, comments, system messages or new fans.
KitScreen {
    id: screen

    readonly property ZRMessageDetailViewController detail: controller as ZRMessageDetailViewController

    objectName: "messageDetail"
    backgroundColor: Theme.background

    MessageListView {
        anchors.fill: parent
        list: screen.detail.list
        onRowTapped: row => screen.detail.openRow(row)
        onIconClicked: row => screen.detail.clickUserIcon(row)
        onPictureClicked: row => screen.detail.pushDetailWithLive(row)
        onNewFanTapped: index => screen.detail.openNewFan(index)
    }
}
