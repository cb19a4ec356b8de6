import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// A gift row's card: the gift's picture and a line.
Rectangle {
    id: content

    required property ChatMessageCell cell

    radius: 12
    gradient: Gradient {
        orientation: Gradient.Horizontal

        GradientStop {
            position: 0
            color: Theme.accentWarm
        }
        GradientStop {
            position: 1
            color: Theme.accent
        }
    }

    CachedImage {
        x: content.cell.own ? parent.width - 56 : 12
        y: 7
        width: 44
        height: 56
        url: content.cell.giftUrl
        placeholder: "ZRLiveGift"
        fillMode: Image.PreserveAspectFit
    }
    Text {
        objectName: "chatGift." + content.cell.index
        x: content.cell.own ? 12 : 64
        width: 110
        anchors.verticalCenter: parent.verticalCenter
        text: content.cell.own ? qsTr("送给你一个%1").arg(content.cell.giftName) : qsTr("收到一个%1").arg(content.cell.giftName)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.font(13)
        color: Theme.textOnAccent
    }
}
