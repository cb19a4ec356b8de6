#pragma once

#include "messages/input/ZRLiveChatBox.h"

/// The input box for hosts that follow it by its signals alone: the same bar, modes and composer as the chat's own
/// box, but it grows with its text up to a cap and tells its new height, appends faces at the end of the text,
/// says when typing starts and stops, and can be handed a draft. Leaving the more panel passes through a mode of
/// its own (5) on the way to the keyboard.
class CLChatBox : public ZRLiveChatBox {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a host")
    Q_PROPERTY(double curHeight READ curHeight NOTIFY heightChanged)
    Q_PROPERTY(double textViewHeight READ textViewHeight NOTIFY heightChanged)
    /// The last draft handed in.
    Q_PROPERTY(QString textViewText READ textViewText NOTIFY draftChanged)

public:
    /// The mode between the more panel and the keyboard.
    static constexpr int kPassing = 5;
    static constexpr double kTextMinHeight = 36.26;
    /// From this fitting height on the text stops growing and scrolls.
    static constexpr double kTextMaxHeight = 104;

    explicit CLChatBox(FrostelAudioRecordAndTransCoding::MicrophoneSource microphones, QObject* parent = nullptr);

    double curHeight() const { return curHeight_; }
    double textViewHeight() const { return textViewHeight_; }
    QString textViewText() const { return textViewText_; }

    void moreButtonDown() override;
    /// The text changed; `fittingHeight` is what the text view needs for all of it at its width.
    Q_INVOKABLE void textViewDidChange(double fittingHeight);
    Q_INVOKABLE void textViewDidEndEditing();
    /// A face from the face panel goes at the end of the text.
    Q_INVOKABLE void addEmojiFace(const QString& faceName);
    /// The face panel's delete: a face at the end of the text goes whole; any other last character stays.
    Q_INVOKABLE void deleteButtonDown();
    /// A draft for the box: kept, and shown at once when nothing is typed.
    void draftTextView(const QString& text);

signals:
    void changeChatBoxHeight(double height);
    void heightChanged();
    /// Typing: the text changed, or editing ended.
    void inputStats();
    void inputStatsNO();
    void draftChanged();

private:
    void setHeights(double box, double text);

    double curHeight_ = kHeight;
    double textViewHeight_ = kTextMinHeight;
    QString textViewText_;
};
