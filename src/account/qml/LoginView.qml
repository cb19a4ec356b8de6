pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Account

// Phone and password over the brand's colours, the ways to registration and reset, and the outside services.
// Its texts, and those of its fields, its button and its strip, are drawn from the fonts' own glyphs: it is the first
// screen of a start, and working out the distance fields of the fifty-odd CJK glyphs it shows held up its first frame,
// while nothing here is scaled or turned, which is what the distance fields are for.
KitScreen {
    id: view

    readonly property ZRLoginViewController screen: controller as ZRLoginViewController

    objectName: "loginScreen"
    backgroundColor: Theme.accent

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.accent
            }
            GradientStop {
                position: 1
                color: Theme.accentWarm
            }
        }
    }

    Column {
        id: panel

        anchors.horizontalCenter: parent.horizontalCenter
        y: 90
        width: 280
        spacing: 14

        Text {
            renderType: Text.NativeRendering
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("澄屿台")
            font: Theme.font(34, true)
            color: Theme.textOnAccent
        }

        Text {
            renderType: Text.NativeRendering
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("看见每一座岛屿的光")
            font: Theme.caption
            color: "#d9ffffff"
            bottomPadding: 18
        }

        AccountField {
            objectName: "loginPhone"
            width: parent.width
            dark: true
            hint: qsTr("手机号（支持砚禾集用户）")
            inputMethodHints: Qt.ImhDialableCharactersOnly
            value: view.screen ? view.screen.phone : ""
            function accept(text: string): bool {
                return view.screen.setPhone(text);
            }
            onSubmitted: password.field.forceActiveFocus()
        }

        AccountField {
            id: password

            objectName: "loginPassword"
            width: parent.width
            dark: true
            hint: qsTr("输入6位以上密码")
            echoMode: TextInput.Password
            value: view.screen ? view.screen.password : ""
            function accept(text: string): bool {
                return view.screen.setPassword(text);
            }
            // Enter signs in, as the button does once both fields are filled.
            onSubmitted: {
                if (view.screen.loginEnabled)
                    view.screen.loginAction();
            }
        }

        AccountButton {
            objectName: "loginButton"
            width: parent.width
            light: true
            text: qsTr("登录")
            enabled: view.screen ? view.screen.loginEnabled : false
            onClicked: view.screen.loginAction()
        }

        // Both links take a finger's 44 points, however short their words.
        Item {
            width: parent.width
            height: 44

            Text {
                renderType: Text.NativeRendering
                objectName: "forgetPassword"
                anchors.left: parent.left
                width: Math.max(44, implicitWidth)
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: qsTr("忘记密码")
                font: Theme.caption
                color: "#e6ffffff"
                TapHandler {
                    onTapped: view.screen.forgetPasswordAction()
                }
                Accessible.role: Accessible.Button
                Accessible.name: text

                Rectangle {
                    y: parent.height / 2 + parent.contentHeight / 2 + 1
                    width: parent.implicitWidth
                    height: 0.5
                    color: "#b4b4b4"
                }
            }

            Text {
                renderType: Text.NativeRendering
                objectName: "register"
                anchors.right: parent.right
                width: Math.max(44, implicitWidth)
                height: parent.height
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                text: qsTr("注册 ›")
                font: Theme.caption
                color: "#e6ffffff"
                TapHandler {
                    onTapped: view.screen.registerAction()
                }
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("注册")
            }
        }
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 110
        spacing: 14
        visible: view.screen ? view.screen.moreLoginBuilt : false

        Text {
            renderType: Text.NativeRendering
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("或者采用以下方式登录")
            font: Theme.caption
            color: "#e6ffffff"
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 26

            Repeater {
                model: [{
                        "tag": 1,
                        "name": qsTr("砚禾集"),
                        "art": "ZRLoginRaveltonBtn",
                        "shown": true
                    }, {
                        "tag": 2,
                        "name": qsTr("微博"),
                        "art": "ZRLoginWeiboBtn",
                        "shown": true
                    }, {
                        "tag": 3,
                        "name": qsTr("微信"),
                        "art": "ZRLoginWeixinBtn",
                        "shown": view.screen ? view.screen.weChatInstalled && !view.screen.siblingInstalled : false
                    }, {
                        "tag": 4,
                        "name": qsTr("QQ"),
                        "art": "ZRLoginQQBtn",
                        "shown": view.screen ? view.screen.qqInstalled && !view.screen.siblingInstalled : false
                    }]

                delegate: Column {
                    id: service

                    required property var modelData

                    objectName: "thirdLogin." + modelData.tag
                    visible: modelData.shown
                    spacing: 6
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name

                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 45
                        height: 45
                        radius: 22.5
                        color: "#33ffffff"
                        border.color: "#80ffffff"

                        ArtImage {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            artName: service.modelData.art
                        }
                    }

                    Text {
                        renderType: Text.NativeRendering
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: service.modelData.name
                        font: Theme.caption
                        color: "#e6ffffff"
                    }

                    TapHandler {
                        onTapped: view.screen.thirdLogin(service.modelData.tag)
                    }
                }
            }
        }
    }

    Text {
        id: agreement
        renderType: Text.NativeRendering

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 55
        visible: !(view.screen && view.screen.stripExpanded)
        objectName: "serviceText"
        text: qsTr("我同意《“澄屿台”使用协议》")
        font: Theme.caption
        color: "#b3ffffff"
        Accessible.role: Accessible.Link
        Accessible.name: text

        MouseArea {
            anchors.fill: parent
            anchors.margins: -8
            onClicked: view.screen.serviceTextAction()
        }
    }

    ZRThirdLoginView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        screen: view.screen
        visible: view.screen !== null && view.screen.moreLoginBuilt && view.screen.siblingInstalled && (view.screen.weChatInstalled || view.screen.qqInstalled)
    }

    BusyOverlay {
        visible: view.screen ? view.screen.busy : false
    }
}
