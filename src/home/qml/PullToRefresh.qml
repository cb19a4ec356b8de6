import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// The spinner above a list: a pull past it refreshes the list's model; it turns while the first page is on its way.
Item {
    id: pull

    required property Flickable view
    required property PagedListModel model

    readonly property real pulled: Math.max(0, view.originY - view.contentY)

    objectName: "pullToRefresh"
    width: view.width
    height: 40
    y: Math.min(pulled - height, 8)
    z: 2
    visible: model.canRefresh && (pulled > 0 || model.refreshing)

    BusyIndicator {
        anchors.centerIn: parent
        width: 28
        height: 28
        running: pull.model.refreshing || pull.pulled > 0
    }

    Connections {
        target: pull.view

        function onDragEnded() {
            if (pull.pulled > 60 && pull.model.canRefresh)
                pull.model.refresh();
        }
    }
}
