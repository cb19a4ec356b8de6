pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Messages

// The more panel: the conversation's actions, two rows of four to a page.
Rectangle {
    id: panel

    required property CLChatBoxMoreView more
    readonly property real itemWidth: width * 20 / 21 * 0.25 * 0.8
    readonly property real gap: itemWidth * 0.25
    readonly property real itemHeight: (height - 20 - 2 * gap) / 2

    objectName: "chatMorePanel"
    color: "#f4f4f6"

    Rectangle {
        width: parent.width
        height: 0.5
        color: "#99bcbcbc"
    }

    ListView {
        id: pages

        y: 0.5
        width: parent.width
        height: parent.height - 18
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: panel.more ? panel.more.pageCount : 0

        delegate: Item {
            id: page

            required property int index

            width: pages.width
            height: pages.height

            Repeater {
                model: panel.more ? panel.more.itemsOnPage(page.index) : []

                delegate: Item {
                    id: item

                    required property int index
                    required property var modelData
                    readonly property int tag: page.index * 8 + index

                    objectName: "chatMoreItem." + tag
                    x: panel.gap + (index % 4) * (panel.itemWidth + panel.gap)
                    y: index < 4 ? panel.gap : 1.5 * panel.gap + panel.itemHeight
                    width: panel.itemWidth
                    height: panel.itemHeight
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title

                    Rectangle {
                        x: (parent.width - 59) / 2
                        width: 59
                        height: 59
                        radius: 4
                        border.width: 0.5
                        border.color: Theme.textTertiary
                        color: tap.pressed ? Theme.surfacePressed : Theme.surface

                        ArtImage {
                            anchors.centerIn: parent
                            width: 34
                            height: 34
                            artName: item.modelData.imageName
                        }
                    }
                    Text {
                        x: -5
                        y: 64
                        width: parent.width + 10
                        text: item.modelData.title
                        horizontalAlignment: Text.AlignHCenter
                        font: Theme.font(12)
                        color: Theme.textSecondary
                    }
                    TapHandler {
                        id: tap

                        onTapped: panel.more.didSelectedItem(item.tag)
                    }
                }
            }
        }
    }

    // One page of items needs no dots.
    PageIndicator {
        objectName: "chatMorePageDots"
        y: parent.height - 18
        anchors.horizontalCenter: parent.horizontalCenter
        visible: count > 1
        count: pages.count
        currentIndex: pages.currentIndex
        interactive: false
    }
}
