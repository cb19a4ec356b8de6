import QtQuick
import Chengyutai.UiKit

// The one search box on screen: its bar with the field and the cancel button, and under the bar the layer the
// box shows: the host's page, the default area, the hints, the searching panel or the results.
Item {
    id: pane

    required property ZRBaseSearchView box
    /// What fills each area: the host's page, the default area and the results.
    property alias origin: originArea.data
    property alias defaultArea: defaultArea.data
    property alias results: resultArea.data
    property real barHeight: 50
    property color barColor: Theme.surface
    property string barName: "searchBar"
    property string fieldName: "searchField"
    property alias fieldIcon: field.leadingIcon
    property string hintsName: "searchHints"
    property real fieldHeight: Math.min(34, barHeight - 12)
    /// A host whose hints are more than a line of text puts its own list here, and says how many rows it holds.
    property alias hintArea: hintArea.data
    property bool ownHints: false
    property int hintCount: hintList.count
    readonly property alias field: field
    readonly property alias hintList: hintList

    objectName: "searchPane"

    Connections {
        target: pane.box

        // A search takes the keyboard away, as the field no longer edits.
        function onLayerChanged() {
            if (pane.box.layer === ZRBaseSearchView.Loading || pane.box.layer === ZRBaseSearchView.Origin)
                field.focus = false;
        }
    }

    Item {
        id: area

        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Item {
            id: originArea

            objectName: "searchOrigin"
            anchors.fill: parent
            visible: pane.box.layer === ZRBaseSearchView.Origin
        }

        Item {
            id: defaultArea

            objectName: "searchDefault"
            anchors.fill: parent
            visible: pane.box.layer === ZRBaseSearchView.Default || (pane.box.picker && pane.box.text.trim().length === 0)
        }

        // What the result area says until a host fills it.
        Text {
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            visible: resultArea.visible && resultArea.children.length === 0
            text: qsTr("搜索结果")
            font: Theme.body
            color: Theme.textTertiary
        }

        Item {
            id: resultArea

            objectName: "searchResults"
            anchors.fill: parent
            visible: pane.box.layer === ZRBaseSearchView.Results
        }

        Item {
            id: hintArea

            anchors.fill: parent
            visible: pane.ownHints && pane.box.layer === ZRBaseSearchView.Hints
        }

        SearchHints {
            id: hintList

            objectName: pane.hintsName
            anchors.fill: parent
            visible: !pane.ownHints && pane.box.layer === ZRBaseSearchView.Hints
            box: pane.box
            onMovementStarted: field.focus = false
        }

        Text {
            objectName: "hintsSearching"
            x: Theme.margin
            width: parent.width - 2 * Theme.margin
            height: pane.box.hintRowHeight
            verticalAlignment: Text.AlignVCenter
            visible: pane.box.layer === ZRBaseSearchView.Hints && pane.box.searching && pane.hintCount === 0
            text: pane.box.searchingText
            font: Theme.body
            color: Theme.textTertiary
        }

        Rectangle {
            objectName: "searchingPanel"
            anchors.fill: parent
            visible: pane.box.layer === ZRBaseSearchView.Loading
            color: Theme.toast

            Text {
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: pane.box.searchingText
                font: Theme.body
                color: Theme.textOnAccent
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Rectangle {
        id: bar

        objectName: pane.barName
        width: parent.width
        height: pane.barHeight
        color: pane.barColor

        SearchBox {
            id: field

            anchors.left: parent.left
            anchors.leftMargin: 12.5
            anchors.right: cancel.visible ? cancel.left : parent.right
            anchors.rightMargin: cancel.visible ? 0 : 12.5
            anchors.verticalCenter: parent.verticalCenter
            objectName: pane.fieldName
            height: pane.fieldHeight
            box: pane.box
        }

        Text {
            id: cancel

            objectName: "searchCancel"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 60
            height: pane.barHeight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            visible: pane.box.showsCancel
            text: pane.box.cancelText
            font: Theme.body
            color: Theme.text
            Accessible.role: Accessible.Button
            Accessible.name: text

            TapHandler {
                onTapped: {
                    field.focus = false;
                    pane.box.cancel();
                }
            }
        }
    }
}
