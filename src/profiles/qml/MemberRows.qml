pragma ComponentBehavior: Bound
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

        width: rows.width
        nextArrow: true
        onOpened: row => rows.list.members.select(row)
    }
}
