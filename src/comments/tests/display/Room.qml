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
}
