#pragma once

#include "platform/ZRLiveTimer.h"
#include "shell/JumpRouter.h"
#include "shell/ServerConfiguration.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QVideoSink>

#include <memory>
#include <optional>

class BaseVideoPlayer;

/// The launch advertisement's media: the server's launch list kept for the next start, its pictures in the image
/// cache and its videos in the video folder, and the rotation from one start to the next.
namespace launch_ad {

/// Keeps the list (and caches its media), or, with none, forgets it and deletes the cached videos.
void cacheLaunchList(const QList<LaunchEntry>& entries);
/// The file of a video, named by the digest of its address so that no two addresses share one and no address
/// reaches outside the folder.
QString videoPathFor(const QString& address);
/// The entry to show at this start, moving the rotation on; none without a kept list.
std::optional<LaunchEntry> chooseEntry();

} // namespace launch_ad

/// The first screen of a start: a cached picture for its seconds, or a cached video once, with 跳过; it never waits
/// for the network and closes at once when there is nothing cached to show.
class ZRAdvertisementViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made at start")
    Q_PROPERTY(QString picture READ picture NOTIFY shown)
    Q_PROPERTY(QString videoFile READ videoFile NOTIFY shown)
    /// A video was chosen: the view makes its output, which gives the player its sink.
    Q_PROPERTY(bool playsVideo READ playsVideo NOTIFY playsVideoChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)

public:
    explicit ZRAdvertisementViewController(QObject* parent = nullptr);
    ~ZRAdvertisementViewController() override;

    /// Chooses the entry and shows it, or closes.
    void start();
    QString picture() const { return picture_; }
    QString videoFile() const { return videoFile_; }
    bool playsVideo() const { return videoPlayer_ != nullptr; }
    int countdown() const { return countdown_; }
    bool isClosed() const { return closed_; }
    /// Where a tap on the advertisement leads: the link its `data` holds, for a tappable one.
    std::optional<Jump> target() const;

    Q_INVOKABLE void cancelTimerAndClose();
    /// A tap on a tappable advertisement: closes, saying it was clicked.
    Q_INVOKABLE void pushToDetailView();
    /// The video came to its end.
    Q_INVOKABLE void videoDidPlayToEnd() { cancelTimerAndClose(); }
    /// Where the video's pictures go; the view's output gives its sink once made, which may be after the video began.
    /// The player lets go of it when its output goes.
    Q_INVOKABLE void setVideoSink(QObject* object);
    /// Nothing before a video was chosen.
    BaseVideoPlayer* videoPlayer() const { return videoPlayer_.get(); }

signals:
    void shown();
    void playsVideoChanged();
    void countdownChanged();
    /// The main screen takes over; `clicked` with the advertisement's data when it was tapped.
    void finished(bool clicked, const QString& data);

private:
    void close(bool clicked);
    /// Plays the cached file once; a file that does not open as a video of some length is deleted.
    void buildPlayerWithPath(const QString& path);
    void stopTimer();

    std::optional<LaunchEntry> entry_;
    QString picture_;
    QString videoFile_;
    int countdown_ = 0;
    bool closed_ = false;
    ZRLiveTimer timer_;
    std::unique_ptr<BaseVideoPlayer> videoPlayer_;
    QVideoSink* sink_ = nullptr;
    QMetaObject::Connection sinkGone_;
};
