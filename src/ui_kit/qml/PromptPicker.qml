import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// A picker from the bottom: its wheels between Cancel and Done.
Item {
    id: pickerRoot

    required property var info
    required property Prompt prompt

    // The rows that the wheels stand on, left to right.
    function rows() {
        const result = [];
        for (let i = 0; i < wheelRepeater.count; ++i)
            result.push((wheelRepeater.itemAt(i) as PickerWheel).currentIndex);
        return result;
    }

    Rectangle {
        id: panel

        objectName: "picker"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 260
        color: Theme.surface
        radius: 14
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("选择")

        MouseArea {
            anchors.fill: parent
        }

        NumberAnimation on anchors.bottomMargin  {
            from: -panel.height
            to: 0
            duration: 240
            easing.type: Easing.OutCubic
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        Item {
            id: toolbar

            width: parent.width
            height: 48

            AbstractButton {
                id: cancelButton

                objectName: "pickerCancel"
                anchors.left: parent.left
                height: parent.height
                width: 72
                text: qsTr("取消")
                Accessible.name: text
                Accessible.role: Accessible.Button
                onClicked: pickerRoot.prompt.cancel()
                contentItem: Text {
                    text: cancelButton.text
                    font: Theme.font(16)
                    color: Theme.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }

            AbstractButton {
                id: doneButton

                objectName: "pickerDone"
                anchors.right: parent.right
                height: parent.height
                width: 72
                text: qsTr("完成")
                Accessible.name: text
                Accessible.role: Accessible.Button
                onClicked: pickerRoot.prompt.pickWheels(pickerRoot.rows())
                contentItem: Text {
                    text: doneButton.text
                    font: Theme.font(16, true)
                    color: Theme.accent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.separator
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: Theme.margin
            anchors.rightMargin: Theme.margin
            y: wheels.y + (wheels.height - 40) / 2
            height: 40
            radius: 8
            color: Theme.accentSoft
        }

        Row {
            id: wheels

            anchors.top: toolbar.bottom
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            anchors.horizontalCenter: parent.horizontalCenter

            Repeater {
                id: wheelRepeater

                model: pickerRoot.info.wheels

                PickerWheel {
                    required property int index
                    required property var modelData

                    objectName: "pickerWheel" + index
                    // A list's wheel takes the panel's width; of a date's or time's, the first is the widest.
                    width: modelData.wide ? parent.parent.width - 2 * Theme.margin : (index === 0 ? 110 : 90)
                    height: parent.height
                    model: modelData.labels
                    currentIndex: modelData.current
                }
            }
        }
    }
}
