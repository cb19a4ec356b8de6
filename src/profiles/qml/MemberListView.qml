pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Profiles

// 关注 and 粉丝: members page by page; a member the viewer follows shows the arrow to his page.
KitScreen {
    id: screen

    readonly property MemberListScreen list: controller as MemberListScreen

    objectName: "memberList"
    backgroundColor: Theme.background

    CKBasePagedTableView {
        objectName: "memberRows"
        anchors.fill: parent
        pages: screen.list.members

        delegate: MemberRowView {
            id: entry

            readonly property CKBasePagedTableView owner: ListView.view as CKBasePagedTableView

            width: entry.owner.width
            nextArrow: true
            onOpened: row => screen.list.members.select(row)
        }
    }
}
