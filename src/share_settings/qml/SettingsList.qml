import QtQuick
import Chengyutai.UiKit
import Chengyutai.ShareSettings

// The settings' rows: 50 points each, with 15 points above the first section and 25 above the others, and 退出登录
// under them while someone is signed in.
ListView {
    id: list

    property ZRSettingViewController settings

    model: settings ? settings.rows : null
    boundsBehavior: Flickable.StopAtBounds

    delegate: Item {
        id: cell

        required property int index
        required property string title
        required property string detail
        required property bool detailShown
        required property string icon
        required property bool separator
        required property string phone
        required property bool phoneShown
        required property int gap
        readonly property SettingsList owner: ListView.view as SettingsList

        objectName: "settingRow" + index
        width: owner.width
        height: gap + 50
        Accessible.role: Accessible.Button
        Accessible.name: title

        Rectangle {
            y: cell.gap
            width: parent.width
            height: 50
            color: tap.pressed ? Theme.surfacePressed : "#ffffff"

            ArtImage {
                id: iconImage

                x: cell.icon.length > 0 ? 15 : 5
                width: cell.icon.length > 0 ? 30 : 0
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                artName: cell.icon
                visible: cell.icon.length > 0
            }

            Text {
                id: titleLabel

                x: iconImage.x + iconImage.width + 10
                anchors.verticalCenter: parent.verticalCenter
                text: cell.title
                textFormat: Text.PlainText
                font: Theme.font(15)
                color: "#181716"
            }

            Text {
                x: iconImage.x + iconImage.width + 70
                width: Theme.screenWidth / 3
                anchors.verticalCenter: parent.verticalCenter
                visible: cell.phoneShown
                text: cell.phone
                textFormat: Text.PlainText
                font: Theme.font(13)
                color: "#a7a7a6"
                elide: Text.ElideRight
            }

            Text {
                anchors.right: arrow.left
                anchors.rightMargin: 15
                anchors.left: titleLabel.right
                anchors.leftMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                visible: cell.detailShown
                text: cell.detail
                textFormat: Text.PlainText
                font: Theme.font(15)
                color: "#181716"
                elide: Text.ElideLeft
            }

            ArtImage {
                id: arrow

                // The arrow's picture is square: a narrow box would shrink it to a speck.
                x: parent.width - 24
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                artName: "ZRLiveNext"
            }

            Rectangle {
                x: 15
                y: parent.height - 1
                width: parent.width - 15
                height: 0.5
                color: "#dddddd"
                visible: cell.separator
            }

            TapHandler {
                id: tap

                onTapped: cell.owner.settings.didSelectRow(cell.index)
            }
        }
    }

    footer: Item {
        id: footer

        readonly property SettingsList owner: ListView.view as SettingsList

        width: owner.width
        height: owner.settings && owner.settings.logoutShown ? 75 : 0
        visible: height > 0

        Rectangle {
            objectName: "settingsLogout"
            y: 25
            width: parent.width
            height: 50
            color: logoutTap.pressed ? Theme.surfacePressed : "#ffffff"
            Accessible.role: Accessible.Button
            Accessible.name: logoutText.text

            Text {
                id: logoutText

                anchors.centerIn: parent
                text: qsTr("退出登录")
                font: Theme.font(15)
                color: "#181716"
            }

            TapHandler {
                id: logoutTap

                onTapped: footer.owner.settings.logoutAction()
            }
        }
    }
}
