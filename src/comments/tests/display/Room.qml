import QtQuick
import QtQuick.Window
import Chengyutai.UiKit
import Chengyutai.Comments

Window {
    id: window

    required property RoomComments comments

    width: Theme.screenWidth
    height: Theme.screenHeight
    color: "#33405a"
    title: "Room"
    visible: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#5a6f96"
            }
            GradientStop {
                position: 1
                color: "#20283a"
            }
        }
    }

    CommentsLayer {
        anchors.fill: parent
        comments: window.comments
        inputShown: true
    }

    RedEnvelopReturnView {
        objectName: "returnNotice"
        anchors.fill: parent
    }

    ZRTreasureWarnView {
        objectName: "treasure"
        anchors.fill: parent
        visible: false
        subsidydiamond: "补贴钻石 100"
        message: "宝箱已经放进你的钱包"
        onDismissMore: choice => window.treasureChoice = choice
    }

    property int treasureChoice: 0
}
