pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Account

// The strip of WeChat and QQ at the bottom of the sign-in screen: a tab that opens it to show their buttons.
Item {
    id: strip

    property ZRLoginViewController screen
    readonly property bool expanded: screen ? screen.stripExpanded : false

    // While it opens or closes it lies over the agreement's link, and takes the taps meant for it.
    readonly property bool settled: height === (expanded ? 105 : 37)

    objectName: "thirdLoginStrip"
    height: expanded ? 105 : 37
    clip: true

    Behavior on height  {
        NumberAnimation {
            duration: 200
        }
    }

    Rectangle {
        objectName: "thirdLoginTab"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 50
        height: 8
        color: "#80000000"
        radius: 3
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("第三方账号登录")

        Text {
            renderType: Text.NativeRendering
            anchors.centerIn: parent
            text: strip.expanded ? "⌄" : "⌃"
            font: Theme.caption
            color: Theme.textOnAccent
        }

        TapHandler {
            margin: 18
            onTapped: strip.screen.shrinkOrExpandWithType(strip.expanded ? 1 : 0)
        }
    }

    Rectangle {
        y: 8
        width: parent.width
        height: 97
        color: "#80000000"

        Text {
            renderType: Text.NativeRendering
            width: parent.width
            height: 29
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr("第三方账号登录")
            font: Theme.caption
            color: Theme.textOnAccent
        }

        Row {
            y: 30
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 90

            Repeater {
                model: [{
                        "index": 1,
                        "name": qsTr("微信"),
                        "art": "ZRLoginWeixinBtn",
                        "shown": strip.screen ? strip.screen.weChatInstalled : false
                    }, {
                        "index": 2,
                        "name": qsTr("QQ"),
                        "art": "ZRLoginQQBtn",
                        "shown": strip.screen ? strip.screen.qqInstalled : false
                    }]

                delegate: Column {
                    id: service

                    required property var modelData

                    objectName: "stripLogin." + modelData.index
                    visible: modelData.shown
                    spacing: 4
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name

                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 35
                        height: 35
                        radius: 17.5
                        color: "#33ffffff"
                        border.color: "#80ffffff"

                        ArtImage {
                            anchors.centerIn: parent
                            width: 19
                            height: 19
                            artName: service.modelData.art
                        }
                    }

                    Text {
                        renderType: Text.NativeRendering
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: service.modelData.name
                        font: Theme.caption
                        color: "#b3ffffff"
                    }

                    TapHandler {
                        onTapped: strip.screen.thirdBtnClickWithIndex(service.modelData.index)
                    }
                }
            }
        }
    }
}
