#pragma once

#include "platform/Service.h"
#include "platform/SystemEvents.h"

#include <QObject>
#include <QVariant>

#include <chrono>

/// Events that several features care about, as typed signals. A feature adds its own signal here when it first posts
/// one; observers connect with a context object, so that they stop hearing when they die.
class ZRLiveNotificationCenter : public QObject, public Service<ZRLiveNotificationCenter> {
    Q_OBJECT

public:
    ZRLiveNotificationCenter() = default;

signals:
    /// The network's reachability changed (from the platform's system events).
    void reachabilityStatusChange(SystemEvents::Reachability status);
    /// The jump router is about to open a screen for a link; an open live room closes itself.
    void closeCurrentLive();
    /// The anchor closed the end screen of his own live (a `ZRLiveModel`); its presented screens are going away.
    void userLiveEndClose(const QVariant& live);
    /// The anchor's own live and its end screen have finished closing.
    void closeCurrentPresentViewController();
    /// A fetched server configuration said that this version is online.
    void appOnline();
    /// The server configuration arrived and was applied to the environment.
    void configurationUpdated();

    /// The server refused the session: the user is being signed out (sent at most once per run).
    void forcedSignOut();
    /// A user signed in, or the signed-in user's record changed.
    void userInfoDidChange();
    /// The user is signed out; whatever belongs to the session stops.
    void signedOut();
    void thirdLoginBegin();
    /// The outcome of an outside sign-in; `succeeded` false for a failure.
    void thirdLoginResult(bool succeeded);
    void followedRecommendFriendDone();
    /// A screen asks for the signed-in user's microblog account to be bound; the binding answers once it is over.
    void weiboBindingRequested();
    void weiboBindingFinished(bool succeeded);
    /// The signed-in member's WeChat account was bound for withdrawals.
    void weixinBindingSucceeded();
    /// The viewer's relation to a member changed (`isfocus`, 0 to 3); `isError` marks the undoing of a change whose
    /// request failed. Everything that shows that member's relation copies it.
    void userRelationChanged(const QString& memberid, int isfocus, bool isError);
    /// A post was deleted (sent just before the request, as the lists drop it at once), or its text was edited.
    void homePostDeleted(const QString& scid);
    void homePostEdited(const QString& scid, const QString& desc);
    /// A post of the signed-in user was created (a `ZRLiveModel`); the followed feed shows it first.
    void homePostCreated(const QVariant& post);

    /// A reply carried message counters whose total is above 0.
    void headNewMessages();
    /// Shows or hides the red dot of the "me" tab.
    void tabRedDot(bool shown);
    /// The CDN scheduler has new addresses for a play base.
    void playBaseIPRequested(const QString& base);

    /// A passing tip for the window to show.
    void tipRequested(const QString& text, std::chrono::milliseconds duration);

    /// The signed-in user bought a gift, a combo, a bullet or a red-envelope gift.
    void buyGiftSucceeded();

    /// A private message arrived and is kept in the chat stores.
    void liveChatReceivedNewMessage();
    /// The signed-in member's unread private messages of the in-room store; 0 hides the private-message dots.
    void privateChatUnreadCount(qint64 count);
    /// A store purchase came to an end: `verified` when the server answered its receipt (whatever it said of it),
    /// false when the upload failed or the purchase failed, was cancelled, restored or put off.
    void purchaseEnded(bool verified);
};
