pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Creation
import Chengyutai.GoingLive

// The older start: the photo picker for the cover, with the microblog switch in the strip under the crop area.
PhotoPickerView {
    id: view

    readonly property ZRLiveStartViewController start: controller as ZRLiveStartViewController

    objectName: "liveStart"
    // The going-live orange of the publish screen's own start button.
    rightButtonColor: "#f9743a"

    titleIndicator: ArtImage {
        objectName: "albumIndicator"
        width: 12
        height: 12
        artName: "ZRPickerIndicator"
        rotation: view.start ? view.start.indicatorRotation : 0

        Behavior on rotation  {
            NumberAnimation {
                duration: 150
            }
        }
    }

    extraContent: Rectangle {
        anchors.fill: parent
        color: "white"

        ArtImage {
            x: 20
            y: 11
            width: 28
            height: 28
            artName: "ZRLiveShareSina_On"
        }

        Text {
            x: 58
            width: 200
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("将直播同步到新浪微博")
            color: "#888888"
            font: Theme.font(15)
        }

        Switch {
            id: weiboSwitch

            objectName: "weiboSwitch"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: qsTr("将直播同步到新浪微博")
            checked: view.start !== null && view.start.weiboOn
            onToggled: view.start.switchChange(weiboSwitch.checked)
        }

        // The switch follows the screen, also when a binding turns it back off.
        Connections {
            target: view.start

            function onWeiboChanged() {
                weiboSwitch.checked = view.start.weiboOn;
            }
        }
    }
}
