#pragma once

#include "comments/bullets/ZRBulletQueue.h"
#include "comments/envelopes/ZRLiveRedEnvelopQueue.h"
#include "comments/input/ZRLiveCommentInputView.h"
#include "comments/replay/ZRPlayBackClass.h"
#include "comments/table/ZRLiveCommentTable.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>

class CommentsRoom;

/// Comments, bullets and red envelopes of one room, built and wired from its room context. The room creates one,
/// lays `CommentsLayer` over its video with it, and hears what to do through the signals.
class RoomComments : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the live room")
    Q_PROPERTY(ZRLiveCommentTable* table READ table CONSTANT)
    Q_PROPERTY(ZRLiveCommentInputView* input READ input CONSTANT)
    Q_PROPERTY(ZRBulletQueue* bullets READ bullets CONSTANT)
    Q_PROPERTY(ZRLiveRedEnvelopQueue* envelopes READ envelopes CONSTANT)
    Q_PROPERTY(QString toast READ toast NOTIFY toastChanged)

public:
    enum class Kind { Live, Replay };
    RoomComments(CommentsRoom& room, Kind kind, QObject* parent = nullptr);
    ~RoomComments() override;

    ZRLiveCommentTable* table() { return &table_; }
    ZRLiveCommentInputView* input() { return &input_; }
    ZRBulletQueue* bullets() { return &bullets_; }
    ZRLiveRedEnvelopQueue* envelopes() { return &envelopes_; }
    /// Replays only.
    ZRPlayBackClass* replay() { return replay_.get(); }
    QString toast() const { return toast_; }

    /// The followed-the-anchor notice for the viewer.
    void appendFollowNotice();

signals:
    void toastChanged();
    /// One's own comment, already shown: the room sends it over the channel.
    void commentToSend(const QString& text);
    /// Someone in a row, a bullet or a card was tapped: the room opens the user card.
    void userTapped(const RoomPerson& person);
    /// A replay's praise came due.
    void praiseReplayed();
    void incomeUpdated(qint64 giftgetgoldcoin);
    void followAnchorRequested();
    /// A card came up: the room closes its input and holds its lock and close buttons.
    void overlayHeld();
    void overlaysReleased();

private:
    void received(const RoomComment& comment);
    void receivedGift(const RoomGift& gift);
    void receivedSystemMessage(const RoomSystemMessage& message);
    void replayed(const ReplayEvent& event);
    void sendBullet(const QString& text);
    void liveChanged();
    void showToast(const QString& text);

    CommentsRoom& room_;
    ZRLiveCommentTable table_;
    ZRLiveCommentInputView input_;
    ZRBulletQueue bullets_;
    ZRLiveRedEnvelopQueue envelopes_;
    std::unique_ptr<ZRPlayBackClass> replay_;
    QString toast_;
    ZRLiveTimer toastTimer_;
};
