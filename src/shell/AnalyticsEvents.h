#pragma once

#include <QString>

/// Every report the application sends, with its attributes, so that names and values stay one vocabulary.
/// Screens call these rather than naming events themselves.
namespace analytics {

enum class RoomType { Performer, Audience, Replay, Other };
enum class SignIn { Sibling, Weibo, WeChat, QQ };
enum class Publish { Photo, Live };
enum class ShareTarget { Weibo, WeChat, WeChatTimeline, QQ, QZone };
enum class PurchaseOutcome { Bought, InvalidOrder, OrderFailed, VerifyFailed, Cancelled, Failed };
enum class AvatarPlace { CommentList, Sender, AudienceList };
enum class LikePage { PictureDetail, PictureList };

/// "performer", "Audience", "Replay", or the empty text.
QString roomTypeText(RoomType type);

void screenLoaded(const QString& screenClass);
void publishPhotoOrLive(Publish what);
void signInTapped(SignIn way);
void signInSucceeded(SignIn way);
void phoneSignInTapped();
void forgotPasswordTapped();
void registerTapped();
/// A purchase through the store ended; a success also reports the money paid for the coins.
void appleCharge(PurchaseOutcome outcome, const QString& item = {}, double price = 0, double coins = 0);
void chargeFromGift();
/// A gift bought: the event, then the item bought and used at once.
void boughtGift(const QString& name, qint64 giftId, int count, double price);
void userSearch(const QString& keyword);
void share(bool live, ShareTarget target);
void linkWakeUp(const QString& jumpLabel);
void pushClicked(int jumpType);
void enterLiveRoom(RoomType type);
void userInRoom(RoomType type, qint64 seconds);
void likesInRoom(RoomType type, qint64 likes);
void likesOnPictureDetail(qint64 likes);
void userLikeTap(LikePage page);
void userComment(bool live);
void liveRoomAvatarClicked(AvatarPlace place);
void event(const char* name); ///< The events without attributes: "LiveLockScreen", "PublishLive" and the like.

} // namespace analytics
