import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// Finding members: the search box, hints while typing, then the members found.
KitScreen {
    id: screen

    readonly property ZRUserSearchViewController search: controller as ZRUserSearchViewController
    readonly property ZRBaseSearchView box: search ? search.searchView : null

    objectName: "userSearch"
    backgroundColor: Theme.surface

    Item {
        id: bar

        width: parent.width
        height: Theme.navigationBarHeight

        KitTextField {
            id: field

            objectName: "searchField"
            anchors.left: parent.left
            anchors.leftMargin: Theme.margin
            anchors.right: cancel.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            height: 34
            leadingIcon: "ZRSearchIcon"
            placeholderText: screen.box ? screen.box.placeholder : ""
            focus: true
            inputMethodHints: Qt.ImhNoPredictiveText
            onTextEdited: screen.box.text = text
            onAccepted: screen.box.searchSubmit()
            onActiveFocusChanged: {
                if (activeFocus && screen.box)
                    screen.box.beginEditing();
            }

            Connections {
                target: screen.box

                function onTextChanged() {
                    if (field.text !== screen.box.text)
                        field.text = screen.box.text;
                }
            }
        }

        Text {
            id: cancel

            objectName: "searchCancel"
            anchors.right: parent.right
            anchors.rightMargin: Theme.margin
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("取消")
            font: Theme.body
            color: Theme.text
            Accessible.role: Accessible.Button
            Accessible.name: text

            TapHandler {
                onTapped: screen.search.close()
            }
        }
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ListView {
            id: hintList

            objectName: "searchHints"
            anchors.fill: parent
            visible: screen.box && screen.box.layer === ZRBaseSearchView.Hints
            model: screen.box ? screen.box.hints : []
            clip: true
            onMovementStarted: field.focus = false

            delegate: Rectangle {
                required property var modelData
                required property int index

                objectName: "hint." + index
                width: hintList.width
                height: 44
                color: hintTap.pressed ? Theme.surfacePressed : Theme.surface
                Accessible.role: Accessible.Button
                Accessible.name: modelData.text

                Row {
                    x: Theme.margin
                    anchors.verticalCenter: parent.verticalCenter

                    Repeater {
                        model: modelData.runs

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

                    onTapped: screen.box.tapHint(index)
                }
            }
        }

        BaseRotateLoadingView {
            anchors.centerIn: parent
            width: 28
            height: 28
            running: visible
            visible: screen.box && screen.box.layer === ZRBaseSearchView.Loading
        }

        Loader {
            anchors.fill: parent
            active: screen.search !== null
            visible: screen.box && screen.box.layer === ZRBaseSearchView.Results

            sourceComponent: CKBasePagedTableView {
                id: results

                objectName: "searchResults"
                pages: screen.search.results

                delegate: MemberRowView {
                    width: results.width
                    onOpened: row => screen.search.open(row)
                }
            }
        }
    }
}
