import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Profiles

// The members of a member list, each with the arrow to his page once the viewer follows him.
CKBasePagedTableView {
    id: rows

    required property MemberListScreen list

    objectName: "memberRows"
    pages: rows.list.members

    delegate: MemberRowView {
        id: entry

        readonly property MemberRows owner: ListView.view as MemberRows

        width: entry.owner.width
        nextArrow: true
        onOpened: row => entry.owner.list.members.select(row)
    }
}
