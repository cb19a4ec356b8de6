pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Account

// The countries and regions by section; a tap picks one.
KitScreen {
    id: view

    readonly property ZRLiveSelectMobileAreaViewController screen: controller as ZRLiveSelectMobileAreaViewController

    objectName: "areaCodeScreen"

    ListView {
        id: list

        objectName: "areaList"
        anchors.fill: parent
        anchors.bottomMargin: 49
        clip: true
        model: view.screen ? view.screen.areas : null
        // Each section's first row carries the section's header above it.
        delegate: Column {
            id: area

            required property int index
            required property string country
            required property string code
            required property string sort
            required property bool firstSection
            required property bool startsSection

            width: ListView.view.width

            Rectangle {
                width: parent.width
                height: 30
                visible: area.startsSection
                color: Theme.background

                Text {
                    x: 10
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: area.sort
                    textFormat: Text.PlainText
                    font: Theme.font(12, true)
                    color: area.firstSection ? Theme.textTertiary : Theme.text
                }
            }

            Rectangle {
                objectName: "area." + area.index
                width: parent.width
                height: 50
                color: Theme.surface
                Accessible.role: Accessible.Button
                Accessible.name: area.country

                Text {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: area.country
                    textFormat: Text.PlainText
                    font: Theme.body
                    color: Theme.text
                }

                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: area.code
                    textFormat: Text.PlainText
                    font: Theme.body
                    color: Theme.textTertiary
                }

                Rectangle {
                    x: 10
                    width: parent.width - 10
                    height: 0.5
                    anchors.bottom: parent.bottom
                    color: Theme.separator
                }

                TapHandler {
                    onTapped: view.screen.select(area.index)
                }
            }
        }
    }

    Text {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 49
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: qsTr("不在以上区域，请尝试第三方登录")
        font: Theme.body
        color: Theme.text
    }
}
