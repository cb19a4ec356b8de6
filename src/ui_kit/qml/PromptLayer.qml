import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// Shows the prompt centre's current prompt over a dimmed window: an alert in the middle, an action sheet or a
// picker from the bottom. The backdrop and Esc cancel.
FocusScope {
    id: host

    readonly property Prompt prompt: PromptCenter.current
    readonly property bool showing: prompt !== null
    // What the prompt on show says, copied, so that its view can fade after the prompt has gone.
    property var info: ({})

    objectName: "promptLayer"
    visible: showing || backdrop.opacity > 0
    focus: showing
    Keys.onEscapePressed: {
        if (prompt)
            prompt.cancel();
    }

    Rectangle {
        id: backdrop

        objectName: "promptBackdrop"
        anchors.fill: parent
        color: Theme.scrim
        opacity: host.showing ? 1 : 0
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("关闭")

        Behavior on opacity  {
            NumberAnimation {
                duration: 200
            }
        }

        TapHandler {
            enabled: host.showing
            onTapped: host.prompt.cancel()
        }
    }

    onPromptChanged: {
        content.sourceComponent = null;
        if (!prompt)
            return;
        info = {
            "kind": prompt.kind,
            "title": prompt.title,
            "message": prompt.message,
            "buttons": prompt.buttons,
            "subtitles": prompt.subtitles,
            "cancelIndex": prompt.cancelIndex,
            "date": prompt.date,
            "dateMode": prompt.dateMode,
            "rowHeight": prompt.rowHeight
        };
        content.sourceComponent = prompt.kind === Prompt.Alert ? alert : (prompt.kind === Prompt.ActionSheet ? sheet : picker);
    }

    Loader {
        id: content

        anchors.fill: parent
    }

    Component {
        id: alert

        Item {
            Rectangle {
                objectName: "alert"
                anchors.centerIn: parent
                width: 280
                height: alertColumn.height
                radius: 14
                color: Theme.surface
                scale: 1
                Accessible.role: Accessible.Dialog
                Accessible.name: host.info.title.length > 0 ? host.info.title : host.info.message

                // Taps inside do not reach the backdrop.
                MouseArea {
                    anchors.fill: parent
                }

                Column {
                    id: alertColumn

                    width: parent.width

                    Item {
                        width: 1
                        height: 22
                    }

                    Text {
                        width: parent.width - 40
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: text.length > 0
                        text: host.info.title
                        textFormat: Text.PlainText
                        font: Theme.font(17, true)
                        color: Theme.text
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        bottomPadding: 8
                    }

                    Text {
                        width: parent.width - 40
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: text.length > 0
                        text: host.info.message
                        textFormat: Text.PlainText
                        font: Theme.font(host.info.title.length > 0 ? 14 : 16)
                        color: host.info.title.length > 0 ? Theme.textSecondary : Theme.text
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        lineHeight: 1.2
                    }

                    Item {
                        width: 1
                        height: 22
                    }

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.separator
                    }

                    Flow {
                        id: buttons

                        readonly property bool sideBySide: host.info.buttons.length <= 2

                        width: parent.width

                        Repeater {
                            model: host.info.buttons

                            AbstractButton {
                                id: alertButton

                                required property int index
                                required property string modelData

                                objectName: "promptButton" + index
                                width: buttons.sideBySide ? buttons.width / host.info.buttons.length : buttons.width
                                height: 50
                                text: modelData
                                Accessible.name: modelData
                                Accessible.role: Accessible.Button
                                onClicked: host.prompt.choose(index)

                                background: Rectangle {
                                    color: alertButton.pressed ? Theme.surfacePressed : "transparent"
                                    radius: 14

                                    Rectangle {
                                        anchors.left: parent.left
                                        width: 1
                                        height: parent.height
                                        color: Theme.separator
                                        visible: buttons.sideBySide && alertButton.index > 0
                                    }

                                    Rectangle {
                                        anchors.top: parent.top
                                        width: parent.width
                                        height: 1
                                        color: Theme.separator
                                        visible: !buttons.sideBySide && alertButton.index > 0
                                    }
                                }

                                contentItem: Text {
                                    text: alertButton.modelData
                                    textFormat: Text.PlainText
                                    font: Theme.font(16, alertButton.index === host.info.buttons.length - 1 && host.info.buttons.length > 1)
                                    color: alertButton.index === host.info.buttons.length - 1 && host.info.buttons.length > 1 ? Theme.accent : Theme.text
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: sheet

        Item {
            Rectangle {
                id: panel

                objectName: "actionSheet"
                anchors.bottom: parent.bottom
                width: parent.width
                height: sheetColumn.height
                color: Theme.surface
                radius: 14
                Accessible.role: Accessible.Dialog
                Accessible.name: host.info.title

                MouseArea {
                    anchors.fill: parent
                }

                NumberAnimation on anchors.bottomMargin  {
                    from: -panel.height
                    to: 0
                    duration: 240
                    easing.type: Easing.OutCubic
                }

                // Square lower corners: the sheet stands on the window's edge.
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: parent.radius
                    color: parent.color
                }

                Column {
                    id: sheetColumn

                    width: parent.width

                    Item {
                        width: parent.width
                        height: 44
                        visible: host.info.title.length > 0

                        Text {
                            anchors.centerIn: parent
                            text: host.info.title
                            textFormat: Text.PlainText
                            font: Theme.caption
                            color: Theme.textTertiary
                        }

                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: Theme.separator
                        }
                    }

                    Repeater {
                        model: host.info.buttons

                        AbstractButton {
                            id: row

                            required property int index
                            required property string modelData
                            readonly property bool cancelling: index === host.info.cancelIndex
                            readonly property string subtitle: host.info.subtitles[index] || ""
                            readonly property bool lastBeforeCancel: index === host.info.buttons.length - 1 || host.info.cancelIndex === index + 1

                            objectName: "promptButton" + index
                            width: sheetColumn.width
                            height: host.info.rowHeight + (cancelling ? 8 : 0)
                            text: modelData
                            Accessible.name: modelData
                            Accessible.role: Accessible.Button
                            onClicked: host.prompt.choose(index)

                            background: Item {
                                // The cancel button stands apart, below a strip of the window's ground.
                                Rectangle {
                                    width: parent.width
                                    height: 8
                                    color: Theme.background
                                    visible: row.cancelling
                                }

                                Rectangle {
                                    anchors.fill: parent
                                    anchors.topMargin: row.cancelling ? 8 : 0
                                    color: row.pressed ? Theme.surfacePressed : "transparent"
                                }

                                Rectangle {
                                    anchors.bottom: parent.bottom
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    anchors.leftMargin: Theme.margin
                                    anchors.rightMargin: Theme.margin
                                    height: 1
                                    color: Theme.separator
                                    visible: !row.cancelling && !row.lastBeforeCancel
                                }
                            }

                            contentItem: Item {
                                Column {
                                    anchors.centerIn: parent
                                    anchors.verticalCenterOffset: row.cancelling ? 4 : 0
                                    width: parent.width - 2 * Theme.margin
                                    spacing: 2

                                    Text {
                                        width: parent.width
                                        text: row.modelData
                                        textFormat: Text.PlainText
                                        font: Theme.font(16)
                                        color: row.cancelling ? Theme.textSecondary : Theme.text
                                        horizontalAlignment: Text.AlignHCenter
                                        elide: Text.ElideRight
                                    }

                                    Text {
                                        width: parent.width
                                        visible: text.length > 0
                                        text: row.subtitle
                                        textFormat: Text.PlainText
                                        font: Theme.caption
                                        color: Theme.textTertiary
                                        horizontalAlignment: Text.AlignHCenter
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }

                    Item {
                        width: 1
                        height: 6
                    }
                }
            }
        }
    }

    Component {
        id: picker

        Item {
            id: pickerRoot

            readonly property bool dates: host.info.kind === Prompt.DatePicker
            readonly property date start: host.info.date

            function chosenDate() {
                const mode = host.info.dateMode;
                const d = new Date(pickerRoot.start.getTime());
                if (mode !== Prompt.Time) {
                    d.setFullYear(1920 + first.currentIndex, second.currentIndex, 1);
                    const days = new Date(d.getFullYear(), d.getMonth() + 1, 0).getDate();
                    d.setDate(Math.min(third.currentIndex + 1, days));
                } else {
                    d.setHours(first.currentIndex, second.currentIndex, 0, 0);
                }
                return d;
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
                        onClicked: host.prompt.cancel()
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
                        onClicked: pickerRoot.dates ? host.prompt.pickDate(pickerRoot.chosenDate()) : host.prompt.pickRow(first.currentIndex)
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

                    PickerWheel {
                        id: first

                        objectName: "pickerWheel0"
                        width: pickerRoot.dates ? 110 : panel.width - 2 * Theme.margin
                        height: parent.height
                        model: !pickerRoot.dates ? host.info.buttons : (host.info.dateMode === Prompt.Time ? 24 : 131)
                        label: value => !pickerRoot.dates ? value : (host.info.dateMode === Prompt.Time ? String(value).padStart(2, "0") + qsTr("时") : (1920 + value) + qsTr("年"))
                        currentIndex: !pickerRoot.dates ? 0 : (host.info.dateMode === Prompt.Time ? pickerRoot.start.getHours() : pickerRoot.start.getFullYear() - 1920)
                    }

                    PickerWheel {
                        id: second

                        objectName: "pickerWheel1"
                        visible: pickerRoot.dates
                        width: 90
                        height: parent.height
                        model: host.info.dateMode === Prompt.Time ? 60 : 12
                        label: value => host.info.dateMode === Prompt.Time ? String(value).padStart(2, "0") + qsTr("分") : (value + 1) + qsTr("月")
                        currentIndex: host.info.dateMode === Prompt.Time ? pickerRoot.start.getMinutes() : pickerRoot.start.getMonth()
                    }

                    PickerWheel {
                        id: third

                        objectName: "pickerWheel2"
                        visible: pickerRoot.dates && host.info.dateMode !== Prompt.Time
                        width: 90
                        height: parent.height
                        model: 31
                        label: value => (value + 1) + qsTr("日")
                        currentIndex: pickerRoot.start.getDate() - 1
                    }
                }
            }
        }
    }
}
