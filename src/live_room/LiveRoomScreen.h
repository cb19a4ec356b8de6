#pragma once

#include "api/LiveRecords.h"
#include "api/Records.h"
#include "comments/RoomComments.h"
#include "gifts/ZRGiftManager.h"
#include "live_room/LiveClock.h"
#include "live_room/LiveVisit.h"
#include "live_room/OwnLevel.h"
#include "live_room/RoomFeed.h"
#include "live_room/RoomMedia.h"
#include "live_room/RoomNavigator.h"
#include "live_room/StarEntrance.h"
#include "live_room/VisitCommentsRoom.h"
#include "live_room/VisitGifts.h"
#include "live_room/overlays/AudienceGuide.h"
#include "live_room/overlays/RoomScreenshot.h"
#include "live_room/overlays/SystemInfoPanel.h"
#include "messages/room_chat/ZRLivePrivateChat.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QPointer>

#include <memory>

class QQuickItem;
class QVideoSink;

/// The one screen where a live is shown: to its anchor, to its audience, or as a replay. It builds the room's
/// collaborators and wires them; each live on show is a LiveVisit of its own, made anew on every page change.
///
/// The wiring, in the order it runs:
/// - `start` (once the record is known): comments for the room's kind, the entrance's end back to the gifts, the
///   system messages; then `refusesEntry` (one's own room as its audience, or no network: an alert, nothing more),
///   `wirePerformer` for the anchor (his clock and his live's running and away reports), and `load`.
/// - `load` (again on every page and step back in): `clean` the last visit, `makeVisit` (the visit and what it
///   feeds the comments), `buildGifts`, then the picture by kind (`playLive` for the audience, `askReplayFigures`
///   and `startReplay` for a replay, the broadcast given by `setBroadcast` for the anchor), and for a live joins
///   its room on the channel.
/// - Every handler wired to a collaborator that outlives a visit checks that a visit is there (`visit_`), since a
///   page change or the end of a live empties it.
class LiveRoomScreen : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened through the room navigator")
    Q_PROPERTY(Kind kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(LiveVisit* visit READ visit NOTIFY visitChanged)
    Q_PROPERTY(RoomMedia* media READ media NOTIFY mediaChanged)
    Q_PROPERTY(RoomNavigator* navigator READ navigator CONSTANT)
    /// The room's comments, bullets and envelopes; made once the room knows whether it shows a replay.
    Q_PROPERTY(RoomComments* comments READ comments NOTIFY commentsChanged)
    Q_PROPERTY(ZRGiftManager* gifts READ gifts NOTIFY giftsChanged)
    Q_PROPERTY(StarEntrance* starEntrance READ starEntrance CONSTANT)
    Q_PROPERTY(bool cleared READ cleared WRITE setCleared NOTIFY clearedChanged)
    Q_PROPERTY(QString alertText READ alertText NOTIFY alertChanged)
    Q_PROPERTY(bool alertOffersNext READ alertOffersNext NOTIFY alertChanged)
    /// The anchor pressed close: "关闭直播" or "继续直播" is asked.
    Q_PROPERTY(bool confirmingEnd READ confirmingEnd NOTIFY confirmingEndChanged)
    /// The server's messages put in front of the viewer; one panel for the screen's life.
    Q_PROPERTY(SystemInfoPanel* systemInfo READ systemInfo CONSTANT)
    Q_PROPERTY(AudienceGuide* guide READ guide CONSTANT)
    Q_PROPERTY(RoomScreenshot* screenshot READ screenshot CONSTANT)
    /// The anchor's time on air, in his own room.
    Q_PROPERTY(LiveClock* liveClock READ liveClock CONSTANT)
    /// The private chat the room hosts over the video.
    Q_PROPERTY(ZRLivePrivateChat* privateChat READ privateChat CONSTANT)

public:
    enum class Kind { Performer = 0, Audience = 1, Replay = 2 };
    Q_ENUM(Kind)

    /// A room for the live; `hasPrePlayed` when the shared player plays it already. A live that ended is a replay.
    LiveRoomScreen(ZRLiveModel live, bool hasPrePlayed, Kind kind = Kind::Audience);
    /// A room for a live known by its id alone: the record is asked for first.
    explicit LiveRoomScreen(const QString& scid);
    ~LiveRoomScreen() override;

    Kind kind() const { return kind_; }
    /// The room was opened on a stream the shared player plays already.
    bool hasPrePlayed() const { return hasPrePlayed_; }
    LiveVisit* visit() const { return visit_.get(); }
    RoomMedia* media() const { return media_.get(); }
    RoomNavigator* navigator() { return &navigator_; }
    RoomComments* comments() const { return comments_.get(); }
    /// The gifts of the live on show; none while no gift catalogue is loaded.
    ZRGiftManager* gifts() const { return gifts_ ? gifts_->manager() : nullptr; }
    RoomFeed& feed() { return feed_; }
    StarEntrance* starEntrance() { return &starEntrance_; }
    bool cleared() const { return cleared_; }
    void setCleared(bool cleared);
    QString alertText() const { return alertText_; }
    bool alertOffersNext() const { return alertOffersNext_; }
    bool confirmingEnd() const { return confirmingEnd_; }
    SystemInfoPanel* systemInfo() { return &systemInfo_; }
    AudienceGuide* guide() { return &guide_; }
    RoomScreenshot* screenshot() { return &screenshot_; }
    LiveClock* liveClock() { return &liveClock_; }
    /// How long the anchor's live has run.
    std::chrono::seconds liveTime() const;
    /// Whether the room stepped out of its live because another room opened above it.
    bool isSteppedOut() const { return steppedOut_; }

    /// The view's video output; the picture of every live shown goes there.
    Q_INVOKABLE void setVideoSink(QObject* object);
    /// The view's comment layer; the comments it shows stay until it has gone, should the room go first.
    Q_INVOKABLE void setCommentsLayer(QObject* layer) { commentsLayer_ = layer; }
    /// The view's layer over the video where gift banners and animations are drawn; null when it goes.
    Q_INVOKABLE void setGiftOverlay(QQuickItem* overlay);
    Q_INVOKABLE void like();
    /// The capture button: a picture of the window the item is in, for the preview; nothing in a replay or while
    /// another screen is over the room.
    Q_INVOKABLE void captureScreen(QQuickItem* item);
    /// The lock button: slides the overlay away, or back.
    Q_INVOKABLE void toggleLock();
    /// Sends the bar's text as a comment, or as a paid bullet while the bar's switch is on; false when nothing went.
    Q_INVOKABLE bool sendComment(const QString& text);
    /// The comment entry was tapped: whether the input may open (a blacklisted viewer is told why not).
    Q_INVOKABLE bool mayComment() const;
    /// The share button: the live's share panel, unless the viewer is blacklisted.
    Q_INVOKABLE void share();
    /// A vertical swipe: 1 the next live, -1 the previous one.
    Q_INVOKABLE void page(int step);
    /// The alert's buttons: "确定" (true) or "退出".
    Q_INVOKABLE void answerAlert(bool confirmed);
    Q_INVOKABLE void close();
    /// The anchor's guard list, over the room.
    Q_INVOKABLE void openGuardList();
    /// The anchor's answers to close: "关闭直播" ends the live, "继续直播" goes back to it.
    Q_INVOKABLE void endLive();
    Q_INVOKABLE void keepLive();
    ZRLivePrivateChat* privateChat() { return &privateChat_; }
    /// The private-chat button: the contact list.
    Q_INVOKABLE void liveChatListBtnDid();
    /// A user card's 私信: the card closes and its member's conversation opens.
    Q_INVOKABLE void chatWithMe();

    /// What shows the anchor's own picture, given by the going-live screens.
    void setBroadcast(std::unique_ptr<RoomMedia> broadcast);

signals:
    /// A room opened by the live's id learns from its record that the live is a replay.
    void kindChanged();
    void visitChanged();
    void mediaChanged();
    void commentsChanged();
    void giftsChanged();
    void clearedChanged();
    void alertChanged();
    void confirmingEndChanged();

protected:
    void viewWillAppear() override;
    void viewDidDisappear() override;

private:
    ZRLivePrivateChat privateChat_;

    void start();
    /// Whether the room may not show its live (one's own as audience, no network); it then says why.
    bool refusesEntry();
    void wirePerformer();
    /// Shows the live: a fresh visit, the player on its stream and the room joined.
    void load(const ZRLiveModel& live, bool hasPrePlayed);
    void makeVisit(const ZRLiveModel& live);
    void playLive(const ZRLiveModel& live, bool hasPrePlayed);
    void askReplayFigures(const ZRLiveModel& live);
    void clean();
    void stepOut();
    void stepIn();
    void liveEnded(const RoomLiveInfo& info, const std::optional<RoomLiveInfo>& running);
    void moveOnSilently();
    void showAlert(const QString& text, bool offersNext);
    void pushEndScreen(const ZRLiveModel& live, std::optional<LiveStatistics> statistics, const QString& duration,
                       bool fromReplay);
    void anchorInBackground(bool background);
    void startReplay(const ZRLiveModel& live);
    void buildComments();
    void buildGifts();
    void holdForPrivateChat();
    static QList<QPointer<LiveRoomScreen>>& openRooms();

    ZRLiveModel firstLive_;
    Kind kind_;
    bool hasPrePlayed_ = false;
    QString selfId_;
    RoomFeed feed_;
    RoomNavigator navigator_;
    std::unique_ptr<VisitCommentsRoom> commentsRoom_;
    std::unique_ptr<RoomComments> comments_;
    QPointer<QObject> commentsLayer_;
    std::unique_ptr<LiveVisit> visit_;
    std::unique_ptr<VisitGifts> gifts_;
    QPointer<QQuickItem> giftOverlay_;
    StarEntrance starEntrance_;
    std::unique_ptr<RoomMedia> media_;
    QPointer<QVideoSink> sink_;
    bool cleared_ = false;
    bool steppedOut_ = false;
    bool refused_ = false;
    QString alertText_;
    bool alertOffersNext_ = false;
    bool confirmingEnd_ = false;
    std::chrono::milliseconds liveStart_{0};
    SystemInfoPanel systemInfo_;
    OwnLevel ownLevel_{feed_, selfId_};
    AudienceGuide guide_;
    RoomScreenshot screenshot_;
    LiveClock liveClock_;
};
