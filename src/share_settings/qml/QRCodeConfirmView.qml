import QtQuick
import Chengyutai.UiKit
import Chengyutai.ShareSettings

// 登录: the application's mark, "澄屿台登录确认", 登录 and 取消登录.
KitScreen {
    id: screen

    readonly property ZRQRCodeWebViewController page: controller as ZRQRCodeWebViewController

    objectName: "qrConfirm"
    backgroundColor: "white"

    Item {
        id: back

        y: -(Theme.statusBarHeight + Theme.navigationBarHeight)
        width: parent.width
        height: Theme.screenHeight

        ArtImage {
            id: icon

            anchors.horizontalCenter: parent.horizontalCenter
            y: Theme.heightWith6Height(174)
            width: Theme.widthWith6Width(121)
            height: Theme.heightWith6Height(121)
            artName: "ZRLiveAppIcon"
        }

        Text {
            anchors.top: icon.bottom
            anchors.topMargin: Theme.heightWith6Height(26.2)
            width: parent.width
            height: 21
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("澄屿台登录确认")
            font: Theme.font(15)
            color: "#181615"
        }

        Rectangle {
            objectName: "qrLogin"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.heightWith6Height(109)
            width: Theme.widthWith6Width(140)
            height: Theme.heightWith6Height(41)
            radius: 10
            color: loginTap.pressed ? Qt.darker("#F97339", 1.1) : "#F97339"
            opacity: screen.page && screen.page.confirming ? 0.6 : 1
            Accessible.role: Accessible.Button
            Accessible.name: loginText.text

            Text {
                id: loginText

                anchors.centerIn: parent
                text: qsTr("登录")
                font.pixelSize: Theme.heightWith6Height(14)
                font.family: Theme.fontFamily
                color: "#FFFFFF"
            }

            TapHandler {
                id: loginTap

                onTapped: screen.page.loginButtonTag()
            }
        }

        Text {
            objectName: "qrCancel"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.heightWith6Height(63.3)
            width: Theme.widthWith6Width(56)
            height: Theme.heightWith6Height(20)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr("取消登录")
            font.pixelSize: Theme.heightWith6Height(14)
            font.family: Theme.fontFamily
            color: "#808080"
            Accessible.role: Accessible.Button
            Accessible.name: text

            TapHandler {
                onTapped: screen.page.cancelLoginButtonTag()
            }
        }
    }
}
