pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit

// The hints of a search box while it shows them, the typed text marked in each.
ListView {
    id: hintList

    required property ZRBaseSearchView box

    objectName: "searchHints"
    visible: box && box.layer === ZRBaseSearchView.Hints
    model: box ? box.hints : []
    clip: true

    delegate: Rectangle {
        id: hint

        required property var modelData
        required property int index

        objectName: "hint." + index
        width: hintList.width
        height: hintList.box.hintRowHeight
        color: hintTap.pressed ? Theme.surfacePressed : Theme.surface
        Accessible.role: Accessible.Button
        Accessible.name: modelData.text

        Row {
            x: Theme.margin
            anchors.verticalCenter: parent.verticalCenter

            Repeater {
                model: hint.modelData.runs

                delegate: Text {
                    required property var modelData

                    text: modelData.text
                    textFormat: Text.PlainText
                    font: Theme.body
                    color: modelData.marked ? Theme.accent : Theme.text
                }
            }
        }

        Rectangle {
            x: Theme.margin
            anchors.bottom: parent.bottom
            width: parent.width - x
            height: 1
            color: Theme.separator
        }

        TapHandler {
            id: hintTap

            onTapped: hintList.box.tapHint(hint.index)
        }
    }
}
