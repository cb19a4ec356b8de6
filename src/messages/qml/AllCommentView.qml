import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// 我收到的 and 我发出的: the comments others wrote on the member's posts and those he wrote, on two pages.
KitScreen {
    id: screen

    readonly property ZRLiveAllCommentViewController comments: controller as ZRLiveAllCommentViewController

    objectName: "allComments"
    backgroundColor: Theme.background
    navigationBar.title: ""

    TitleTabs {
        parent: screen.navigationBar
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        height: Theme.navigationBarHeight
        titles: [qsTr("我收到的"), qsTr("我发出的")]
        tags: [ZRLiveAllCommentViewController.GetButton, ZRLiveAllCommentViewController.SendButton]
        names: ["getButton", "sendButton"]
        current: screen.comments.index
        onChosen: tag => screen.comments.selectIndex(tag)
    }

    ZRMessageScrollView {
        objectName: "commentPages"
        anchors.fill: parent
        current: screen.comments.index
        onSettled: (offsetX, pageWidth) => screen.comments.scrollViewDidEndDecelerating(offsetX, pageWidth)

        first: MessageListView {
            objectName: "receivedComments"
            anchors.fill: parent
            list: screen.comments.received
            onRowTapped: row => screen.comments.openRow(row)
            onIconClicked: row => screen.comments.clickUserIcon(row)
            onPictureClicked: row => screen.comments.pushDetailWithLive(row)
        }

        second: Loader {
            objectName: "sentComments"
            anchors.fill: parent
            Component.onCompleted: {
                if (screen.comments.sent) {
                    const properties = {};
                    properties[screen.comments.sentProperty] = screen.comments.sent;
                    setSource(screen.comments.sentView, properties);
                }
            }
        }
    }
}
