import QtQuick
import Chengyutai.UiKit

// Text from users with faces, mentions, topics and addresses drawn as runs. What users wrote is escaped, never
// read as markup; only topics answer a tap, and any other tap goes on to what lies behind.
Text {
    id: label

    property alias model: runs
    property alias source: runs.text

    signal topicTapped(string topic)
    // A touch began on a run that answers taps.
    signal runPressed(string text)

    text: runs.styledText
    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    font: Theme.body
    color: Theme.text
    linkColor: Theme.link
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.ceil(fontMetrics.ascent + fontMetrics.descent + 4)
    Accessible.role: Accessible.StaticText
    Accessible.name: runs.text
    onLinkActivated: link => runs.activateLink(link)

    // Sees each press and lets it go on, to the label's links or to what lies behind.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            runs.pressLink(label.linkAt(mouse.x, mouse.y));
            mouse.accepted = false;
        }
    }

    FontMetrics {
        id: fontMetrics

        font: label.font
    }

    ZRRichTextView {
        id: runs

        textColor: label.color
        highlightColor: Theme.link
        onTouchBeginRun: run => label.runPressed(run.originalText)
        onTouchTopicEndRun: run => label.topicTapped(run.originalText)
    }
}
