#include "messages/input/CLChatBox.h"

CLChatBox::CLChatBox(FrostelAudioRecordAndTransCoding::MicrophoneSource microphones, QObject* parent)
    : ZRLiveChatBox(true, std::move(microphones),
                    {.voice = "ToolViewInputVoice",
                     .face = "ToolViewEmotion",
                     .more = "TypeSelectorBtn_Black",
                     .keyboard = "ToolViewKeyboard"},
                    parent) {
    // Voice shows the one-line talk button, whatever the text had grown to.
    connect(this, &ZRLiveChatBox::statusChanged, this, [this](int, int to) {
        if (to == Voice)
            setHeights(kHeight, kTextMinHeight);
    });
}

void CLChatBox::moreButtonDown() {
    if (status() != More) {
        ZRLiveChatBox::moreButtonDown();
        return;
    }
    changeStatus(kPassing);
    // The text view takes the focus at once, which starts editing.
    textViewDidBeginEditing();
}

void CLChatBox::textViewDidChange(double fittingHeight) {
    emit inputStats();
    double text = std::max(fittingHeight, kTextMinHeight);
    if (text >= kTextMaxHeight)
        text = textViewHeight_;
    // The growth over one line is added to the one-line box, so that one line gives exactly the one-line height.
    setHeights(kHeight + (text - kTextMinHeight), text);
}

void CLChatBox::setHeights(double box, double text) {
    const bool boxChanged = box != curHeight_;
    if (!boxChanged && text == textViewHeight_)
        return;
    curHeight_ = box;
    textViewHeight_ = text;
    emit heightChanged();
    if (boxChanged)
        emit changeChatBoxHeight(curHeight_);
}

void CLChatBox::textViewDidEndEditing() {
    emit inputStatsNO();
}

void CLChatBox::addEmojiFace(const QString& faceName) {
    setCursor(int(text().size()));
    insertToken(faceName);
}

void CLChatBox::deleteButtonDown() {
    const QString before = text();
    if (before.isEmpty())
        return;
    setCursor(int(before.size()));
    // Only the token rule acts: a plain last character is left as it is.
    shouldChangeText(int(before.size()) - 1, 1, {});
}

void CLChatBox::draftTextView(const QString& text) {
    textViewText_ = text;
    emit draftChanged();
    if (this->text().isEmpty() && !text.isEmpty()) {
        setText(text);
        setCursor(int(text.size()));
    }
}
