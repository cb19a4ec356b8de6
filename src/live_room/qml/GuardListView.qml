pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// "主播守护榜": the coins received in all, then the givers, medals for the first three.
KitScreen {
    id: view

    readonly property ZRGuardListViewController screen: controller as ZRGuardListViewController

    objectName: "guardList"
    backgroundColor: "#f7f7f7"

    Text {
        id: header

        objectName: "guardHeader"
        width: parent.width
        height: visible ? 44 : 0
        visible: view.screen !== null && view.screen.header.length > 0
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "#181716"
        font.family: Theme.fontFamily
        font.pixelSize: 15
        text: view.screen ? view.screen.header : ""
    }

    CKBasePagedTableView {
        objectName: "guardRows"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        pages: view.screen.list

        delegate: Rectangle {
            id: entry

            required property var record
            required property int row

            width: ListView.view ? ListView.view.width : 0
            height: 64
            color: "white"

            Item {
                id: place

                x: 2
                width: 60
                height: parent.height

                ArtImage {
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    visible: entry.record.medal.length > 0
                    artName: entry.record.medal
                }
                Text {
                    anchors.centerIn: parent
                    visible: entry.record.medal.length === 0
                    color: "#181716"
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.italic: true
                    text: entry.record.rank
                }
            }
            ZRLiveUserView {
                id: face

                x: 67
                anchors.verticalCenter: parent.verticalCenter
                width: entry.record.medal.length > 0 ? 44 : 36
                height: width
                url: entry.record.avatar
            }
            Column {
                anchors.left: face.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Row {
                    spacing: 4

                    Text {
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        textFormat: Text.PlainText
                        text: entry.record.nickname
                    }
                    ArtImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 35
                        height: 15
                        artName: entry.record.levelBadge
                    }
                }
                Text {
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    text: entry.record.contribution
                }
            }
        }
    }
}
