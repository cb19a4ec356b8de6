import QtQuick
import Chengyutai.UiKit
import Chengyutai.ShareSettings

// The outside application's sheet for a share it was handed: what it would send, and 发送 or 取消.
Rectangle {
    id: sheet

    objectName: "shareTargetSheet"
    anchors.fill: parent
    color: Theme.scrim
    visible: ShareTargetSheet.asking

    TapHandler {
    }

    // Made while a share is asked about, not with the window.
    Loader {
        anchors.fill: parent
        active: ShareTargetSheet.asking

        sourceComponent: Item {
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: content.implicitHeight + 40
                color: Theme.surface
                radius: 14

                // Rounded at the top only; the bottom edge meets the screen's.
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: parent.radius
                    color: parent.color
                }

                Column {
                    id: content

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 20
                    spacing: 12

                    Text {
                        width: parent.width
                        text: qsTr("分享到%1").arg(ShareTargetSheet.targetName)
                        textFormat: Text.PlainText
                        font: Theme.title
                        color: Theme.text
                        horizontalAlignment: Text.AlignHCenter
                    }

                    Row {
                        width: parent.width
                        spacing: 12

                        Rectangle {
                            width: 72
                            height: 72
                            radius: 6
                            color: Theme.background
                            visible: ShareTargetSheet.hasPicture

                            Image {
                                objectName: "shareTargetPicture"
                                anchors.fill: parent
                                anchors.margins: 2
                                source: ShareTargetSheet.picture
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                                cache: false
                            }
                        }

                        Column {
                            width: ShareTargetSheet.hasPicture ? parent.width - 84 : parent.width
                            spacing: 4

                            Text {
                                objectName: "shareTargetTitle"
                                width: parent.width
                                text: ShareTargetSheet.title
                                textFormat: Text.PlainText
                                visible: text.length > 0
                                font: Theme.font(15, true)
                                color: Theme.text
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }

                            Text {
                                objectName: "shareTargetText"
                                width: parent.width
                                text: ShareTargetSheet.text
                                textFormat: Text.PlainText
                                visible: text.length > 0
                                font: Theme.font(13)
                                color: Theme.textSecondary
                                wrapMode: Text.Wrap
                                maximumLineCount: 4
                                elide: Text.ElideRight
                            }

                            Text {
                                width: parent.width
                                text: ShareTargetSheet.address
                                textFormat: Text.PlainText
                                visible: text.length > 0
                                font: Theme.font(12)
                                color: Theme.link
                                elide: Text.ElideMiddle
                            }
                        }
                    }

                    PillButton {
                        objectName: "shareTargetSend"
                        width: parent.width
                        text: qsTr("发送")
                        onClicked: ShareTargetSheet.send()
                    }

                    Text {
                        objectName: "shareTargetCancel"
                        width: parent.width
                        height: 36
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: qsTr("取消")
                        font: Theme.font(15)
                        color: Theme.textSecondary
                        Accessible.role: Accessible.Button
                        Accessible.name: text

                        TapHandler {
                            onTapped: ShareTargetSheet.cancel()
                        }
                    }
                }
            }
        }
    }
}
