#pragma once

#include "media_kit/player/LivePlayer.h"
#include "media_kit/room/LiveVideo.h"
#include "platform/Service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVideoSink>

#include <functional>
#include <memory>
#include <mutex>

/// Listens to the live player's numbered events, on the main thread and in order.
class ZRSharedLivePlayerDelegate : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void onEventCallback(int code, const QString& msg) = 0;
};

/// The application's one live player, which can start a live before its room is shown: the room is opened from the
/// ready callback of a pre-play and its player takes over the stream already running. It keeps the picture in a
/// container of its own and shows it in whichever host the room gives it. A host that a `LiveVideo` stands for is
/// drawn by that view from the decoder's pictures as they are; any other host is given a copy of each.
class ZRSharedLivePlayer : public QObject, public Service<ZRSharedLivePlayer> {
    Q_OBJECT

public:
    explicit ZRSharedLivePlayer(SharedLivePlayer& kit);
    ~ZRSharedLivePlayer() override;

    static ZRSharedLivePlayer& getSharedInstance() { return sharedInstance(); }

    /// Starts the address. A ready callback of an earlier pre-play that has not run yet stays armed.
    int startPlay(const QString& url);
    /// Starts the address and calls `ready` once: with 1102 at the first picture, or with 0 after half a second.
    /// It is not called once `listener` has gone, nor after a stop or another pre-play.
    void prePlayUrl(const QString& url, QObject* listener, std::function<void(int)> ready);
    int stopPlay();
    /// Clears the last picture.
    int cleanPlayer();
    /// Shows the picture in the host's sink, or in the view that stands for it; with none the picture is shown
    /// nowhere and the stream plays on.
    int setUIView(QVideoSink* host, int contentMode = 2);
    void setLivePlayerDelegate(ZRSharedLivePlayerDelegate* delegate) { delegate_ = delegate; }
    ZRSharedLivePlayerDelegate* livePlayerDelegate() const { return delegate_; }

    qint64 getCurrentEventId() const { return kit_.getLivePlayer().getCurrentEventId(); }
    bool isThisTimeReady() const { return thisTimeReady_; }
    QString currentPlayUrl() const { return currentPlayUrl_; }
    /// Counts the starts; a player that started or took over a stream compares it to tell whether it still owns it.
    quint64 currentStart() const { return start_; }
    QVideoSink* host() const { return host_; }
    /// The container the kit draws into, made with the first start: a video sink starts Qt Multimedia's back end,
    /// which no screen before the first live needs.
    QVideoSink& theView();

private:
    void onEventCallback(int code, const QString& msg, bool ofCurrentRun);
    void fireReady(int code);

    SharedLivePlayer& kit_;
    std::unique_ptr<QVideoSink> theView_;
    mutable std::mutex hostMutex_;
    QPointer<QVideoSink> host_;
    /// The view that draws the host's pictures from the feed, when one stands for it.
    QPointer<LiveVideo> direct_;
    PictureFeed feed_;
    QPointer<ZRSharedLivePlayerDelegate> delegate_;
    QString currentPlayUrl_;
    std::function<void(int)> theReadyBlock_;
    QPointer<QObject> readyListener_;
    bool hasListener_ = false;
    bool readyBlockCalled_ = false;
    bool thisTimeReady_ = false;
    quint64 start_ = 0;
};
