import QtQuick
import Chengyutai.UiKit
import Chengyutai.Profiles

// 关注 and 粉丝: members page by page; a member the viewer follows shows the arrow to his page.
KitScreen {
    id: screen

    readonly property MemberListScreen list: controller as MemberListScreen

    objectName: "memberList"
    backgroundColor: Theme.background

    MemberRows {
        anchors.fill: parent
        list: screen.list
    }
}
