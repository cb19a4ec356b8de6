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

        SearchBox {
            id: field

            anchors.left: parent.left
            anchors.leftMargin: Theme.margin
            anchors.right: cancel.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            height: 34
            focus: true
            box: screen.box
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

        SearchHints {
            anchors.fill: parent
            box: screen.box
            onMovementStarted: field.focus = false
        }

        BaseRotateLoadingView {
            anchors.centerIn: parent
            width: 28
            height: 28
            running: visible
            visible: screen.box && screen.box.layer === ZRBaseSearchView.Loading
        }

        ScreenBody {
            anchors.fill: parent
            visible: screen.box && screen.box.layer === ZRBaseSearchView.Results
            controller: screen.search
            view: Qt.resolvedUrl("UserSearchResults.qml")
        }
    }
}
