#pragma once

#include "messages/voice/FrostelAudioRecordView.h"

#include <QObject>
#include <QQmlEngine>

/// The input bar of a conversation: voice, text, face and more, with one composer text that typing, faces and
/// emoji all edit, so whatever the user put in stays until it is sent. It keeps the input mode, which the host
/// follows to show the face and more panels, sends on the return key, removes a whole face with one backspace and
/// drives the recording overlay while the talk button is held.
///
/// | status | mode | what shows |
/// |---|---|---|
/// | 0 | nothing | text, no keyboard, no panel |
/// | 1 | voice | the talk button in place of the text |
/// | 2 | face | text and the face panel |
/// | 3 | more | text and the more panel |
/// | 4 | keyboard | text with the keyboard |
class ZRLiveChatBox : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(int status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// Where the next face or emoji goes, as the text field's cursor last stood.
    Q_PROPERTY(int cursor READ cursor WRITE setCursor NOTIFY textChanged)
    Q_PROPERTY(QString voiceImage READ voiceImage NOTIFY statusChanged)
    Q_PROPERTY(QString faceImage READ faceImage NOTIFY statusChanged)
    Q_PROPERTY(QString moreImage READ moreImage NOTIFY statusChanged)
    Q_PROPERTY(bool voiceAllowed READ voiceAllowed CONSTANT)
    Q_PROPERTY(bool talking READ talking NOTIFY talkingChanged)
    Q_PROPERTY(FrostelAudioRecordView* recordPopView READ recordPopView CONSTANT)

public:
    enum Status { Nothing = 0, Voice = 1, Face = 2, More = 3, Keyboard = 4 };
    Q_ENUM(Status)
    static constexpr double kHeight = 49;
    static inline const QString kVoiceBlocked = QStringLiteral("直播中无法使用语音");

    ZRLiveChatBox(bool voiceAllowed, FrostelAudioRecordAndTransCoding::MicrophoneSource microphones,
                  QObject* parent = nullptr);

    int status() const { return status_; }
    QString text() const { return text_; }
    void setText(const QString& text);
    int cursor() const { return cursor_; }
    void setCursor(int cursor);
    QString voiceImage() const;
    QString faceImage() const;
    QString moreImage() const;
    bool voiceAllowed() const { return voiceAllowed_; }
    bool talking() const { return talking_; }
    FrostelAudioRecordView* recordPopView() { return &recordPopView_; }

    Q_INVOKABLE void voiceButtonDown();
    Q_INVOKABLE void faceButtonDown();
    Q_INVOKABLE virtual void moreButtonDown();
    /// The text field took the focus.
    Q_INVOKABLE void textViewDidBeginEditing();
    /// Focus went elsewhere (a tap on the table): the mode ends, the text stays.
    Q_INVOKABLE void resignFirstResponder();

    /// The text field's own edit: its whole text and where its cursor now stands.
    Q_INVOKABLE void edited(const QString& text, int cursor);
    /// Sends the whole composer text, when it holds any, and empties it.
    Q_INVOKABLE void sendCurrentMessage();
    /// Puts a face's or emoji's token at the cursor.
    Q_INVOKABLE void insertToken(const QString& token);
    /// One backspace at the cursor: a face token just before it goes whole, anything else one character.
    Q_INVOKABLE void deleteBackward();
    /// The text field's own edit, before it is made: false when the box made it itself (a return sends, a
    /// backspace after "]" takes the whole face). `start` and `length` are the range replaced.
    Q_INVOKABLE bool shouldChangeText(int start, int length, const QString& replacement);

    /// The talk button's touches.
    Q_INVOKABLE void recordTouchBegan();
    Q_INVOKABLE void recordTouchMoved(bool inside);
    Q_INVOKABLE void recordTouchEnded(bool inside);
    /// The touch was taken away: the clip is cancelled, never left recording.
    Q_INVOKABLE void recordTouchCancelled();
    /// The blocker over the voice button in a room.
    Q_INVOKABLE void voiceBlockedTapped();

signals:
    void statusChanged(int from, int to);
    void textChanged();
    void talkingChanged();
    void sendTextMessage(const QString& text);
    /// A recorded clip was accepted: its name.
    void chatRecordFinish(const QString& name);

protected:
    /// The buttons' pictures of a variant of the box; `keyboard` stands on a button whose mode is on.
    struct Pictures {
        QString voice;
        QString face;
        QString more;
        QString keyboard;
    };
    ZRLiveChatBox(bool voiceAllowed, FrostelAudioRecordAndTransCoding::MicrophoneSource microphones, Pictures pictures,
                  QObject* parent);
    void changeStatus(int to);

private:
    const Pictures pictures_;
    const bool voiceAllowed_;
    FrostelAudioRecordView recordPopView_;
    int status_ = Nothing;
    QString text_;
    int cursor_ = 0;
    bool talking_ = false;
};
