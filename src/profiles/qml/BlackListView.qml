pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Profiles

// 黑名单列表: the blocked members; a row dragged to the left uncovers 删除, which unblocks its member.
KitScreen {
    id: screen

    readonly property ZRBlackListViewController blacklist: controller as ZRBlackListViewController

    objectName: "blackList"
    backgroundColor: Theme.background

    CKBasePagedTableView {
        id: rows

        objectName: "blackRows"
        anchors.fill: parent
        pages: screen.blacklist.members

        delegate: BlackUserCell {
            id: entry

            width: rows.width
            onRemoved: row => screen.blacklist.deleteBlackAt(row)
        }
    }

    BaseRotateLoadingView {
        objectName: "firstLoad"
        anchors.centerIn: parent
        width: 32
        height: 32
        running: visible
        visible: screen.blacklist.firstLoad
    }
}
