import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// The recording overlay while the talk button is held: the microphone and the level of what it hears, the cancel
// look while the finger is off the button, and the notices of a clip too short or too long.
Item {
    id: overlay

    required property FrostelAudioRecordView record

    objectName: "chatRecordOverlay"
    visible: record !== null && record.shown

    Rectangle {
        objectName: "chatRecordPanel"
        anchors.centerIn: parent
        width: 156
        height: 160
        radius: 4
        color: "#80000000"
        visible: overlay.record !== null && !overlay.record.tooLong

        ArtImage {
            x: (parent.width - 44) / 2 - 14
            y: 25
            width: 44
            height: 65
            artName: overlay.record && overlay.record.tooShort ? "ZRLIveChatRecordShortage" : "ZRLiveChatRecordingBkg"
            visible: overlay.record !== null && !overlay.record.cancelLook
        }
        ArtImage {
            objectName: "chatRecordLevel"
            x: (parent.width - 44) / 2 + 34
            y: 36
            width: 24
            height: 48
            artName: overlay.record ? overlay.record.levelPicture : ""
            visible: overlay.record !== null && !overlay.record.cancelLook && !overlay.record.tooShort
        }
        ArtImage {
            x: (parent.width - 45) / 2
            y: 25
            width: 45
            height: 56
            artName: "ZRLiveChatRecordCancel"
            visible: overlay.record !== null && overlay.record.cancelLook
        }
        Rectangle {
            x: (parent.width - 126) / 2
            y: parent.height - 15 - 30
            width: 126
            height: 30
            radius: 3
            color: overlay.record && overlay.record.cancelLook ? Theme.danger : "transparent"

            Text {
                objectName: "chatRecordHint"
                anchors.centerIn: parent
                text: overlay.record ? (overlay.record.cancelLook ? qsTr("松开手指,取消发送") : overlay.record.hint) : ""
                font: Theme.font(14, true)
                color: Theme.textOnAccent
            }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 120
        height: 120
        radius: 8
        color: "#80000000"
        visible: overlay.record !== null && overlay.record.tooLong

        ArtImage {
            anchors.centerIn: parent
            width: 60
            height: 60
            artName: "Record_overlong"
        }
    }
}
