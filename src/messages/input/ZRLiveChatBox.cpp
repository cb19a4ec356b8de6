/*
 * Runs the input bar's state: the mode, the composer text with its cursor, and the hold-to-talk
 * touch. Mode buttons go through one function that reports real changes only, while typing, faces
 * and backspaces all edit the same text and announce it by textChanged, which covers the cursor
 * too. A talk touch passes from began through moved to ended or cancelled and steers the recording
 * overlay, whose finished clip is passed on by name.
 */
#include "messages/input/ZRLiveChatBox.h"

#include "messages/voice/FrostelPublicMethod.h"
#include "shell/ZRLiveTool.h"

ZRLiveChatBox::ZRLiveChatBox(bool voiceAllowed, FrostelAudioRecordAndTransCoding::MicrophoneSource microphones,
                             QObject* parent)
    : ZRLiveChatBox(voiceAllowed, std::move(microphones),
                    {.voice = "ZRLiveChatViewVoice",
                     .face = "ZRLiveChatViewEmotion",
                     .more = "ZRLiveChatViewDddSelectorBlack",
                     .keyboard = "ZRLiveChatViewKeyboard"},
                    parent) {}

ZRLiveChatBox::ZRLiveChatBox(bool voiceAllowed, FrostelAudioRecordAndTransCoding::MicrophoneSource microphones,
                             Pictures pictures, QObject* parent)
    : QObject(parent), pictures_(std::move(pictures)), voiceAllowed_(voiceAllowed),
      recordPopView_(std::move(microphones)) {
    connect(&recordPopView_, &FrostelAudioRecordView::recordingComplete, this, [this](const QString& name) {
        // A recording that completes with an empty name is not reported to the host.
        if (!name.isEmpty())
            emit chatRecordFinish(name);
    });
}

void ZRLiveChatBox::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    // A shorter text may end before the old cursor, so it is pulled back into range before anyone
    // is told.
    cursor_ = std::clamp(cursor_, 0, int(text_.size()));
    emit textChanged();
}

void ZRLiveChatBox::setCursor(int cursor) {
    cursor = std::clamp(cursor, 0, int(text_.size()));
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    emit textChanged();
}

// Unlike setText, this reports even an unchanged text, and it takes the field's cursor along with
// it.
void ZRLiveChatBox::edited(const QString& text, int cursor) {
    text_ = text;
    cursor_ = std::clamp(cursor, 0, int(text_.size()));
    emit textChanged();
}

QString ZRLiveChatBox::voiceImage() const {
    return status_ == Voice ? pictures_.keyboard : pictures_.voice;
}

QString ZRLiveChatBox::faceImage() const {
    return status_ == Face ? pictures_.keyboard : pictures_.face;
}

QString ZRLiveChatBox::moreImage() const {
    return status_ == More ? pictures_.keyboard : pictures_.more;
}

void ZRLiveChatBox::changeStatus(int to) {
    const int from = status_;
    // Without this, a repeated focus or button event would report a change from a mode to itself.
    if (from == to)
        return;
    status_ = to;
    emit statusChanged(from, to);
}

void ZRLiveChatBox::voiceButtonDown() {
    if (!voiceAllowed_) {
        voiceBlockedTapped();
        return;
    }
    changeStatus(status_ == Voice ? Keyboard : Voice);
}

void ZRLiveChatBox::faceButtonDown() {
    changeStatus(status_ == Face ? Keyboard : Face);
}

void ZRLiveChatBox::moreButtonDown() {
    changeStatus(status_ == More ? Keyboard : More);
}

void ZRLiveChatBox::textViewDidBeginEditing() {
    changeStatus(Keyboard);
}

void ZRLiveChatBox::resignFirstResponder() {
    // Voice mode has no text field in use, so losing the focus does not end it.
    if (status_ != Voice)
        changeStatus(Nothing);
}

void ZRLiveChatBox::sendCurrentMessage() {
    // The copy is taken first because the box is emptied before the signal goes out; a slot that
    // reads the text then finds it empty. Text of spaces alone is cleared but not sent, and other
    // text goes out untrimmed.
    const QString text = text_;
    cursor_ = 0;
    setText({});
    if (!text.trimmed().isEmpty())
        emit sendTextMessage(text);
}

void ZRLiveChatBox::insertToken(const QString& token) {
    const int at = std::clamp(cursor_, 0, int(text_.size()));
    text_.insert(at, token);
    cursor_ = at + int(token.size());
    emit textChanged();
}

void ZRLiveChatBox::deleteBackward() {
    if (cursor_ <= 0)
        return;
    // On false the token is already removed and the cursor moved, so nothing more may be deleted
    // here.
    if (shouldChangeText(cursor_ - 1, 1, {})) {
        text_.remove(cursor_ - 1, 1);
        --cursor_;
        emit textChanged();
    }
}

// For "hi[微笑]" a backspace at the end comes as start 5, length 1. The walk meets "[" at 2 with 4
// characters covered, removes them and leaves "hi" with the cursor at 2. The brackets alone
// decide; the name between them is not looked up in the catalogue.
bool ZRLiveChatBox::shouldChangeText(int start, int length, const QString& replacement) {
    if (replacement == "\n") {
        sendCurrentMessage();
        return false;
    }
    // Only a pure deletion that starts on a "]" goes on to the token search; the field makes every
    // other edit itself.
    if (text_.isEmpty() || !replacement.isEmpty() || start < 0 || start >= text_.size() || text_.at(start) != u']')
        return true;
    // Walk back from the "]" to its "[": the whole token goes in one step. A "]" met first means no token.
    int covered = length;
    for (int k = start - 1; k >= 0; --k) {
        if (text_.at(k) == u']')
            return true;
        ++covered;
        if (text_.at(k) == u'[') {
            text_.remove(k, covered);
            cursor_ = k;
            emit textChanged();
            return false;
        }
    }
    // No "[" stands before the "]", so it is deleted as a plain character.
    return true;
}

void ZRLiveChatBox::recordTouchBegan() {
    if (!voiceAllowed_)
        return;
    talking_ = true;
    emit talkingChanged();
    // Asked for the first time, the microphone starts once allowed, if the finger is still down.
    const bool allowed = FrostelPublicMethod::checkRecordPermission(this, [this] {
        if (!talking_)
            return;
        recordPopView_.showRecordView();
        recordPopView_.beginToRecordAudio();
    });
    if (!allowed) {
        talking_ = false;
        emit talkingChanged();
    }
}

void ZRLiveChatBox::recordTouchMoved(bool inside) {
    if (!talking_)
        return;
    if (inside)
        recordPopView_.showRecordView();
    else
        recordPopView_.showCancelView();
}

void ZRLiveChatBox::recordTouchEnded(bool inside) {
    // A touch that was blocked or has already ended stops here, so one touch does not end or
    // cancel its clip twice.
    if (!talking_)
        return;
    talking_ = false;
    emit talkingChanged();
    // Lifting the finger on the button ends the recording; lifting it elsewhere drops the clip.
    if (inside)
        recordPopView_.endRecord();
    else
        recordPopView_.cancelRecord();
}

void ZRLiveChatBox::recordTouchCancelled() {
    recordTouchEnded(false);
}

void ZRLiveChatBox::voiceBlockedTapped() {
    ZRLiveTool::showTips(kVoiceBlocked);
}
