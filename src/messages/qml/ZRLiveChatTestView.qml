import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// The chat page with one member: the conversation full screen, with voice, photos and gifts.
KitScreen {
    id: screen

    readonly property ZRLiveChatTestViewController page: controller as ZRLiveChatTestViewController

    objectName: "chatPage"

    ChatConversationView {
        anchors.fill: parent
        conversation: screen.page ? screen.page.conversation : null
    }

    CLImageMessagePopView {
        anchors.fill: parent
        conversation: screen.page ? screen.page.conversation : null
    }

    // The gift panel and its banners draw here.
    Item {
        id: giftLayer

        objectName: "chatGiftLayer"
        anchors.fill: parent
        Component.onCompleted: if (screen.page)
            screen.page.conversation.setGiftOverlay(giftLayer)
    }
}
