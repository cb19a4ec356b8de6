pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// "我的场控", with the search for more above it: the list while nothing is searched, the members found otherwise.
KitScreen {
    id: view

    readonly property RoomControllers screen: controller as RoomControllers
    readonly property bool searching: screen !== null && screen.searchKey.length > 0

    objectName: "roomControllers"
    backgroundColor: "#f7f7f7"

    SearchBox {
        id: field

        objectName: "controllerSearch"
        x: 12
        y: 10
        width: parent.width - 24
        height: 36
        box: view.screen.searchView
        Accessible.name: qsTr("添加场控")
    }

    component PersonRow: Rectangle {
        id: row

        required property var record
        required property int row
        property bool searchRow: false

        width: ListView.view ? ListView.view.width : 0
        height: 59
        color: "white"

        ZRLiveUserView {
            id: face

            x: 15
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            url: row.record.avatar
        }
        Column {
            anchors.left: face.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5

            Text {
                color: "#181716"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                textFormat: Text.PlainText
                text: row.record.nickname
            }
            Text {
                color: "#a5a5a5"
                font.family: Theme.fontFamily
                font.pixelSize: 12
                text: qsTr("ID:%1").arg(row.record.memberid)
            }
        }
        Button {
            id: action

            readonly property color tint: row.searchRow && row.record.iscontrol !== 1 ? "#ff8d5a" : "#a5a5a5"

            objectName: "controllerButton." + row.row
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            width: 72
            height: 28
            text: row.searchRow ? (row.record.iscontrol === 1 ? qsTr("取消设置") : qsTr("设为场控")) : qsTr("删除")
            onClicked: row.searchRow ? view.screen.toggle(row.row) : view.screen.revoke(row.row)
            background: Rectangle {
                radius: 4
                border.width: 1
                border.color: action.tint
                color: action.pressed ? "#10000000" : "white"
            }
            contentItem: Text {
                text: action.text
                color: action.tint
                font.family: Theme.fontFamily
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    CKBasePagedTableView {
        objectName: "controllerList"
        visible: !view.searching
        anchors.top: field.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        pages: view.screen.controllers
        delegate: PersonRow {
        }
    }
    Text {
        objectName: "controllerSearching"
        anchors.top: field.bottom
        anchors.topMargin: 10
        x: 15
        z: 1
        visible: view.searching && (view.screen.searchView.searching || view.screen.results.refreshing) && view.screen.results.count === 0
        text: view.screen.searchView.searchingText
        font: Theme.body
        color: Theme.textTertiary
    }

    CKBasePagedTableView {
        objectName: "controllerResults"
        visible: view.searching
        anchors.top: field.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        pages: view.screen.results
        delegate: PersonRow {
            searchRow: true
        }
    }
}
