import QtQuick
import Chengyutai.UiKit

// A praise or a comment on one of the member's posts: who acted, when, the praise mark or the comment, and the
// post's picture. The avatar opens the member, the picture the post; a tap elsewhere is the row's.
Rectangle {
    id: cell

    required property var record
    required property int row

    signal iconClicked(int row)
    signal pictureClicked(int row)
    signal tapped(int row)

    readonly property bool comment: record.kind === 1

    objectName: "messageRow." + row
    height: record.height > 0 ? record.height : 67
    color: rowTap.pressed ? Theme.surfacePressed : "#ffffff"
    Accessible.role: Accessible.Button
    Accessible.name: record.nickname + " " + (cell.comment ? record.text : qsTr("赞了"))

    TapHandler {
        id: rowTap

        // The avatar and the picture answer their own taps.
        property bool onControl: false

        onPressedChanged: {
            if (pressed) {
                const on = item => item.contains(item.mapFromItem(null, point.scenePosition));
                onControl = on(avatar) || on(picture);
            }
        }
        onTapped: {
            if (!onControl)
                cell.tapped(cell.row);
        }
    }

    ZRLiveUserView {
        id: avatar

        objectName: "messageAvatar"
        x: 15
        y: 15
        width: 36
        height: 36
        url: cell.record.avatar
        verifiedType: cell.record.ytypevt
        bigBadge: false
        whiteBorder: true
        Accessible.role: Accessible.Button
        Accessible.name: cell.record.nickname

        TapHandler {
            onTapped: cell.iconClicked(cell.row)
        }
    }

    // The name, then "赞了" after it on a praise; a comment shows its text in the name's place.
    Row {
        x: 60
        y: 15
        visible: !cell.comment
        spacing: 0

        Text {
            objectName: "messageName"
            width: Math.min(implicitWidth, cell.width - 176)
            text: cell.record.nickname
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.font(15)
            color: "#181716"
        }

        Text {
            text: qsTr("  赞了")
            font: Theme.font(15)
            color: "#9f9f9f"
        }
    }

    RichText {
        objectName: "messageText"
        x: 60
        y: 15
        width: cell.record.textWidth
        height: cell.record.textHeight
        visible: cell.comment
        source: cell.comment ? cell.record.text : ""
        font: Theme.font(15)
        color: "#181716"
    }

    Text {
        objectName: "messageTime"
        x: 60
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        text: cell.record.time
        textFormat: Text.PlainText
        font: Theme.font(12)
        color: "#9f9f9f"
    }

    CachedImage {
        id: picture

        objectName: "messagePicture"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 10
        width: 51
        height: 51
        url: cell.record.thumbnail
        // A praise shows an empty box for a post without a picture; a comment shows the default picture.
        placeholder: cell.comment ? "ZRPhotoImageDefault" : ""
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("查看")

        TapHandler {
            onTapped: cell.pictureClicked(cell.row)
        }
    }

    Rectangle {
        x: 15
        anchors.bottom: parent.bottom
        width: parent.width - x
        height: 0.5
        color: "#dddddd"
    }
}
