import QtQuick
import Chengyutai.UiKit
import Chengyutai.Account

// The profile's rows: avatar, nickname; gender, birthday, star sign, signature; and "保存".
KitScreen {
    id: view

    readonly property ZRModifyUserInfoViewController screen: controller as ZRModifyUserInfoViewController

    objectName: "modifyUserInfoScreen"

    barItems: Text {
        objectName: "save"
        text: qsTr("保存")
        font: Theme.body
        color: view.screen && view.screen.saving ? Theme.textTertiary : Theme.accent
        rightPadding: 12
        TapHandler {
            onTapped: view.screen.btnDoneClick()
        }
        Accessible.role: Accessible.Button
        Accessible.name: text
    }

    component InfoRow: Rectangle {
        id: infoRow

        property string title
        property string value
        property string hint: qsTr("请选择")
        signal tapped

        width: parent.width
        height: 50
        color: Theme.surface
        Accessible.role: Accessible.Button
        Accessible.name: title

        Text {
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            text: infoRow.title
            font: Theme.body
            color: Theme.text
        }

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 30
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 120
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            text: infoRow.value.length > 0 ? infoRow.value : infoRow.hint
            textFormat: Text.PlainText
            font: Theme.body
            color: infoRow.value.length > 0 ? Theme.text : Theme.textTertiary
        }

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            text: "›"
            font: Theme.headline
            color: Theme.textTertiary
        }

        Rectangle {
            x: 15
            anchors.bottom: parent.bottom
            width: parent.width - 15
            height: 0.5
            color: Theme.separator
        }

        TapHandler {
            onTapped: infoRow.tapped()
        }
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 15
        visible: view.screen !== null

        Rectangle {
            objectName: "avatarRow"
            width: parent.width
            height: 95
            color: Theme.surface
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("头像")

            Text {
                x: 15
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("头像")
                font: Theme.body
                color: Theme.text
            }

            Item {
                anchors.right: parent.right
                anchors.rightMargin: 30
                anchors.verticalCenter: parent.verticalCenter
                width: 71
                height: 71

                CachedImage {
                    anchors.fill: parent
                    visible: !picked.visible
                    url: view.screen ? view.screen.avatar : ""
                    placeholder: "ZRUserDefaultBig"
                    round: true
                }

                Image {
                    id: picked

                    objectName: "avatarImage"
                    anchors.fill: parent
                    visible: source != ""
                    source: view.screen ? view.screen.pickedAvatar : ""
                    fillMode: Image.PreserveAspectFit
                    cache: false
                }
            }

            TapHandler {
                onTapped: view.screen.modifyImageAction()
            }
        }

        InfoRow {
            objectName: "nicknameRow"
            title: qsTr("昵称")
            value: view.screen ? view.screen.nickname : ""
            hint: qsTr("请填写")
            onTapped: view.screen.editNickname()
        }

        Item {
            width: 1
            height: 25
        }

        InfoRow {
            objectName: "sexRow"
            title: qsTr("性别")
            value: view.screen ? view.screen.sexText : ""
            onTapped: view.screen.pickSex()
        }

        InfoRow {
            objectName: "birthdayRow"
            title: qsTr("生日")
            value: view.screen ? view.screen.birthdayText : ""
            onTapped: view.screen.pickBirthday()
        }

        InfoRow {
            objectName: "constellationRow"
            title: qsTr("星座")
            value: view.screen ? view.screen.constellation : ""
            onTapped: view.screen.pickConstellation()
        }

        InfoRow {
            objectName: "descRow"
            title: qsTr("简介")
            value: view.screen ? view.screen.desc : ""
            hint: qsTr("请填写")
            onTapped: view.screen.editSignature()
        }
    }
}
