pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Wallet

// 我的收益: diamonds on the dark band, the cash account below them once it is open, then the records row and the
// withdraw and exchange buttons.
KitScreen {
    id: screen

    readonly property ZRMyIncomeViewController income: controller as ZRMyIncomeViewController

    objectName: "incomeScreen"

    Rectangle {
        width: parent.width
        height: Math.max(0, -page.contentY)
        color: Theme.walletHeader
    }

    Flickable {
        id: page

        anchors.fill: parent
        contentHeight: Math.max(height + 1, column.height)
        boundsBehavior: Flickable.DragAndOvershootBounds

        Column {
            id: column

            width: page.width

            Rectangle {
                objectName: "incomeHeader"
                width: parent.width
                height: screen.income.headerHeight
                color: Theme.walletHeader

                Row {
                    x: Theme.widthWith6Width(124.6)
                    y: 15
                    spacing: 6

                    ArtImage {
                        width: 25
                        height: 20
                        artName: "ZRTarvelMasonry"
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("本月钻石收益")
                        font: Theme.font(Theme.heightWith6Height(15))
                        color: Theme.textOnAccent
                    }
                }

                Text {
                    objectName: "diamondMonth"
                    y: 43.5
                    width: parent.width
                    height: 46
                    text: screen.income.diamondMonth
                    textFormat: Text.PlainText
                    font: Theme.font(33)
                    color: Theme.textOnAccent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                Text {
                    anchors.bottom: diamond.top
                    anchors.bottomMargin: 2
                    width: parent.width
                    text: qsTr("钻石余额 (个)")
                    font: Theme.font(Theme.heightWith6Height(12))
                    color: Qt.rgba(1, 1, 1, 0.5)
                    horizontalAlignment: Text.AlignHCenter
                }

                Text {
                    id: diamond

                    objectName: "diamondBalance"
                    y: 168 - 14 - height
                    width: parent.width
                    height: 28
                    text: screen.income.diamond
                    textFormat: Text.PlainText
                    font: Theme.font(20)
                    color: Theme.textOnAccent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                Rectangle {
                    id: cashSection

                    objectName: "cashSection"
                    y: 168
                    width: parent.width
                    height: 97.5
                    color: Theme.surface
                    visible: screen.income.headerOpen

                    Rectangle {
                        anchors.centerIn: parent
                        width: 0.5
                        height: parent.height * 0.48
                        color: Theme.walletLine
                    }

                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 0.5
                        color: Theme.walletLine
                    }

                    Repeater {
                        model: [{
                                "caption": qsTr("现金账户余额 (元)"),
                                "name": "cash"
                            }, {
                                "caption": qsTr("累计现金收益 (元)"),
                                "name": "cumulativeCash"
                            }]

                        delegate: Item {
                            id: figure

                            required property var modelData
                            required property int index
                            readonly property bool small: index === 0 ? screen.income.cashSmall : screen.income.cumulativeCashSmall

                            x: index * cashSection.width / 2
                            width: cashSection.width / 2
                            height: cashSection.height

                            Text {
                                y: 22.7
                                width: parent.width
                                height: 17
                                text: figure.modelData.caption
                                font: Theme.font(12)
                                color: Theme.walletHint
                                horizontalAlignment: Text.AlignHCenter
                            }

                            Text {
                                objectName: figure.modelData.name
                                y: 45.2
                                width: parent.width
                                text: figure.index === 0 ? screen.income.cash : screen.income.cumulativeCash
                                textFormat: Text.PlainText
                                font: Theme.font(Theme.heightWith6Height(figure.small ? 17 : 24), true)
                                color: Theme.walletAccent
                                horizontalAlignment: Text.AlignHCenter
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 10
                            }
                        }
                    }
                }
            }

            Repeater {
                model: screen.income.rows

                delegate: Rectangle {
                    id: row

                    required property string modelData
                    required property int index

                    objectName: "incomeRow." + index
                    width: column.width
                    height: 50
                    color: Theme.surface
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData

                    Text {
                        x: 15
                        width: parent.width / 2
                        height: 50
                        text: row.modelData
                        font: Theme.font(15)
                        color: Theme.text
                        verticalAlignment: Text.AlignVCenter
                    }

                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 15
                        anchors.verticalCenter: parent.verticalCenter
                        text: "›"
                        font: Theme.font(22)
                        color: Theme.textTertiary
                    }

                    TapHandler {
                        onTapped: screen.income.didSelectRow(row.index)
                    }
                }
            }

            Item {
                width: parent.width
                height: Math.max(150, page.height - screen.income.headerHeight - screen.income.rows.length * 50)
                visible: screen.income.footerBuilt

                WalletButton {
                    objectName: "drawButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 112
                    visible: screen.income.drawShown
                    text: screen.income.drawTitle
                    onClicked: screen.income.drawBth()
                }

                WalletButton {
                    objectName: "exchangeButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 50
                    text: qsTr("兑换金币")
                    onClicked: screen.income.exchangeBth()
                }
            }
        }
    }
}
