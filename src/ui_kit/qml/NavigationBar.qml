import QtQuick
import Chengyutai.UiKit

// The bar at the top of a screen: its title, a back button and room for the screen's own buttons on the right.
Rectangle {
    id: bar

    property string title
    property bool showsBack: false
    property bool light: false
    default property alias trailing: trailingRow.data
    // Buttons beside the back button, such as a web page's 关闭.
    property alias leading: leadingRow.data

    signal backClicked

    implicitHeight: Theme.statusBarHeight + Theme.navigationBarHeight
    color: light ? "transparent" : Theme.surface

    Item {
        id: row

        anchors.fill: parent
        anchors.topMargin: Theme.statusBarHeight

        IconButton {
            id: backButton

            objectName: "backButton"
            text: qsTr("返回")
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.showsBack
            iconName: bar.light ? "ZRCommonBackWhite" : "ZRCommonBack"
            onClicked: bar.backClicked()
        }

        Text {
            anchors.centerIn: parent
            width: parent.width - 120
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: bar.title
            textFormat: Text.PlainText
            font: Theme.font(17, true)
            color: bar.light ? Theme.textOnAccent : Theme.text
            Accessible.role: Accessible.TitleBar
            Accessible.name: bar.title
        }

        Row {
            id: leadingRow

            anchors.left: bar.showsBack ? backButton.right : parent.left
            anchors.leftMargin: bar.showsBack ? 0 : 6
            anchors.verticalCenter: parent.verticalCenter
        }

        Row {
            id: trailingRow

            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.separator
        visible: !bar.light
    }
}
