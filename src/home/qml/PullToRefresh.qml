import QtQuick
import Chengyutai.UiKit

// The spinner above a grid, as the paged list draws it: a pull past it refreshes the model; it turns while the
// first page is on its way.
Item {
    id: pull

    required property Flickable view
    required property PagedListModel model

    readonly property real pulled: Math.max(0, view.originY - view.contentY)
    readonly property real threshold: 64
    readonly property bool turning: model.refreshing

    // A pull went past the spinner: the view reloads what it shows.
    signal refreshRequested

    objectName: "pullToRefresh"
    width: view.width
    height: threshold
    y: model.refreshing ? 0 : pulled - height
    z: 2
    visible: model.canRefresh && (model.refreshing || pulled > 4)

    onTurningChanged: {
        if (!turning)
            view.returnToBounds();
        else if (view.contentY <= view.originY && !view.moving)
            view.contentY = view.originY - threshold;
    }

    // While it turns the spinner keeps a place of its own above the first row, so that it never covers the header;
    // a view resting at its top moves down to show it, and returns once the rows are in.
    Binding {
        target: pull.view
        property: "topMargin"
        value: pull.turning ? pull.threshold : 0
    }

    Row {
        anchors.centerIn: parent
        spacing: 8

        BaseRotateLoadingView {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            // Turning only while it shows: a spinner that runs out of sight still redraws the window every frame.
            running: pull.visible
            rotation: pull.model.refreshing ? 0 : pull.pulled * 4
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pull.model.refreshing ? qsTr("正在刷新…") : (pull.pulled > pull.threshold ? qsTr("松开刷新") : qsTr("下拉刷新"))
            font: Theme.caption
            color: Theme.textSecondary
        }
    }

    Connections {
        target: pull.view

        function onDragEnded() {
            if (pull.pulled > pull.threshold && pull.model.canRefresh && !pull.model.refreshing)
                pull.refreshRequested();
        }
    }
}
