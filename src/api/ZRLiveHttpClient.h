#pragma once

#include "api/AccountRecords.h"
#include "api/BaseHttpClient.h"
#include "api/GiftRecords.h"
#include "api/LiveRecords.h"
#include "api/MessageRecords.h"
#include "api/ProfileRecords.h"
#include "api/Records.h"
#include "api/ShareRecords.h"
#include "api/WalletRecords.h"
#include "api/endpoints/CommentRecords.h"
#include "platform/Service.h"
#include "shell/ServerConfiguration.h"
#include "shell/ZRLiveAppEnvironment.h"

#include <QJsonObject>
#include <QStringList>

#include <map>

class ZRLiveAppEnvironment;

/// A call that answers nothing but success.
struct Done {};

/// The one API client: the endpoint methods by area over the transport. Replies become records here; nothing above
/// this module sees JSON.
class ZRLiveHttpClient : public QObject, public Service<ZRLiveHttpClient> {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kCdnLife{600};

    /// Bases and keys come from the environment's settings; the response cache lies below `cacheFolder`.
    ZRLiveHttpClient(ZRLiveAppEnvironment& environment, const QString& cacheFolder);

    /// Rebuilds the client-wide session parameter from the archived user and the environment's tokens.
    void setPublicConfig();
    BaseHttpClient& transport() { return http_; }

    // Start-up and configuration.
    /// "/common/api/config"; a stored answer comes first.
    void getServerConfig(const Callbacks<ServerConfiguration>& callbacks);
    /// "/common/api/get_live_room_config", never from the cache: the room message server's address and timings as
    /// the reply's `data` object, which the room channel reads itself.
    void requestChatHost(const Callbacks<QJsonObject>& callbacks);
    /// "/live/api/finish_live_video".
    void finishLiveWithScid(const QString& scid, const Callbacks<Done>& callbacks);

    // Delivery network.
    /// Asks the scheduler for the addresses of every configured play base; a base whose list arrives is kept, and
    /// when the target starts with it the notification centre hears playBaseIPRequested.
    void requestPlayBaseIPWithTargetBase(const QString& target);
    /// The kept addresses of a play base, first the best; empty when there are none.
    static QStringList playBaseIPs(const QString& base);
    /// The hosts that take the stream of an RTMP address, best first; kept for up to 600 s.
    void schedulePublishAddresses(const QString& rtmpUrl, const Callbacks<QStringList>& callbacks);

    enum class Upload { File, Avatar };
    /// An upload to the upload base; success gets the stored file's address.
    void uploadFile(Upload kind, const QByteArray& content, const QString& fileName, const QString& mimeType,
                    const Callbacks<QString>& callbacks, std::function<void(qint64, qint64)> progress = {});
    /// "/common/api/upload_file" for a private chat's photo (JPEG) or voice clip (AMR), named "temp.jpg" of type
    /// "image/jpg,audio/x-wav" as chat uploads have always been; the server tells the kind by the content.
    /// Success gets the stored file's address; `progress` hears the share sent, from 0 to 1.
    void uploadChatImageAndVoiceWithFileData(const QByteArray& data, const Callbacks<QString>& callbacks,
                                             std::function<void(double)> progress = {});

    // Account and sign-in (endpoints/Account.cpp). Sign-in replies without a member id or both tokens fail.
    /// "/member/api/login", sealed.
    void mobileLogin(const QString& phone, const QString& password, const Callbacks<SignInReply>& callbacks);
    /// "/common/api/send_sms": `method` 1 registers or binds, 2 resets. Success gets the reply's text.
    void sendSMS(const QString& phone, int method, const QString& country, const Callbacks<QString>& callbacks);
    /// "/member/api/mregister", sealed.
    void mobileRegister(const QString& phone, const QString& password, const QString& code, const QString& country,
                        const Callbacks<SignInReply>& callbacks);
    /// "/member/api/forget_password", sealed.
    void mobileForgetPassword(const QString& phone, const QString& password, const QString& code,
                              const QString& country, const Callbacks<SignInReply>& callbacks);
    /// "member/api/register", sealed: a sign-in ("method" "login") or, with `isLogin` false, a registration.
    void login(const RegistrationParameters& parameters, bool isLogin, const Callbacks<SignInReply>& callbacks);
    /// "/member/api/get_member_info" of the session's own member, as a signed-in record without tokens.
    void getUserInfoWithId(const QString& memberid, const Callbacks<ZRLiveLoginUser>& callbacks);
    /// "/member/api/get_country_code".
    void getCountryCode(const Callbacks<QList<AreaCodeSection>>& callbacks);
    /// "/member/api/mobile_auth".
    void getBindPhone(const QString& memberid, const QString& mobile, const QString& code, const QString& country,
                      const Callbacks<PhoneBinding>& callbacks);
    /// "/member/api/bind_member_open"; nothing when the reply holds no binding.
    void getBindIngWeiBo(const QString& memberid, const QString& openid, const QString& token,
                         const QString& refreshtime, const Callbacks<std::optional<WeiboBindInfo>>& callbacks);
    /// "/bind/api/member_bind" on the payment base, sealed as a payment.
    void getDrawFromWeixin(const QString& memberid, const QString& openid, const QString& avatar,
                           const QString& nickname, const Callbacks<Done>& callbacks);
    /// "/member/api/modify_member": the member as the server now holds it.
    void modifyUserInfo(const wire::Fields& fields, const QString& memberid,
                        const Callbacks<ZRLiveLoginUser>& callbacks);
    /// The outside services' servers, stood in for by the backend.
    void getWeiboUser(const QString& appKey, const QString& token, const QString& uid,
                      const Callbacks<WeiboUser>& callbacks);
    void getWeChatToken(const QString& appId, const QString& secret, const QString& code,
                        const Callbacks<WeChatToken>& callbacks);
    void getWeChatUser(const QString& token, const QString& openid, const Callbacks<WeChatUser>& callbacks);
    void getQQUser(const QString& appId, const QString& token, const QString& openid,
                   const Callbacks<QQUser>& callbacks);
    /// "/outside/api/grant": what the service ("weibo", "wechat", "qq" or "sibling") hands the device's stand-in
    /// account once its user agreed on the consent sheet.
    void grantOutside(const QString& service, const QString& account, const Callbacks<OutsideGrant>& callbacks);
    /// "/outside/api/sibling_authorize": `account` is the sibling's id of the account and `token` its token.
    void authorizeSibling(const QString& appId, const QString& secret, const QString& account, const QString& token,
                          const Callbacks<SiblingGrant>& callbacks);

    // Gifts (endpoints/Gifts.cpp): the catalogues, purchases and the balance, all sealed payment calls.
    enum class GiftCatalogueKind { Room, PrivateChat };
    /// "/gift/api/get_gift_list" or "/gift/api/get_gift_list_privately" with the version the client holds.
    void getGiftlist_byVersion(qint32 version, GiftCatalogueKind kind, const Callbacks<GiftCatalogueReply>& callbacks);
    /// "/gift/api/buy_gift": a room gift, a combo or a bullet, as the fields say.
    void buyGift_toAnchorWithParams(const wire::Fields& fields, const Callbacks<GiftPurchaseReply>& callbacks);
    /// "/gift/api/buy_gift" for the other side of a private chat.
    void buy_privateChatGift_toAnchorWithParams(const wire::Fields& fields,
                                                const Callbacks<GiftPurchaseReply>& callbacks);
    /// "/redPacket/api/buy"; the balance comes from the reply's wallet.
    void buyRedEnvelopWithParam(const wire::Fields& fields, const Callbacks<GiftPurchaseReply>& callbacks);
    /// "/wallet/api/get_simple_wallet": the member's coins.
    void getMySimpleWalletSuccess(const QString& memberid, const Callbacks<qint64>& callbacks);
    /// "/wallet/api/get_replay_wallet": the coins an anchor's replay has earned; a reply without them fails.
    void getReplayMySimpleWalletSuccess(const QString& memberid, const Callbacks<qint64>& callbacks);

    // The wallet (endpoints/Wallet.cpp): every call sealed as a payment, on the payment base.
    /// "/product/api/get_product_list" with `paytype` "applepay".
    void getProductsList(const QString& memberid, const Callbacks<ProductList>& callbacks);
    /// "/inpour/api/create_inpour_order" with `paytype` 3: the new order's id.
    void getApplePay(const QString& memberid, const QString& productid, const Callbacks<QString>& callbacks);
    /// "/third/api/receive": the store's receipt of a payment, for the order; `transaction` carries the product id.
    void getBuyIdenter(const QString& productIdentifier, const QString& receipt, const QString& orderid,
                       const QString& memberid, const Callbacks<ReceiptReply>& callbacks);
    /// "/store/api/pay": the store's server takes the payment of an order and answers its receipt.
    void payAtStore(const QString& productIdentifier, const QString& orderid, const QString& transactionId,
                    const Callbacks<QString>& callbacks);
    /// "/outpour/api/get_exchange_history": one page of the member's withdrawals.
    void getTopupHistory(const QString& memberid, int page, int size,
                         const Callbacks<QList<ZRLiveTopupModel>>& callbacks);
    /// "/wallet/api/get_simple_wallet", whole.
    void getMyWallet(const QString& memberid, const Callbacks<WalletSummary>& callbacks);
    /// "/exchange/api/get_exchange_list"; its fields also travel plainly beside the seal.
    void getExchangeList(const QString& memberid, const Callbacks<ExchangeList>& callbacks);
    /// "/exchange/api/exchange_goldcoin".
    void getExchangeGoldcoin(const QString& memberid, qint64 exchangeid, const QString& updateip,
                             const Callbacks<ExchangeReply>& callbacks);
    /// "/outpour/api/create_outpour_order": success gets the reply's text; a refusal's `status` says of what kind it
    /// was.
    struct OutpourOrder {
        QString account;
        QString openid;
        QString outtype;
        QString outmoney; ///< fen
        QString realname;
        QString mobile;
        QString checkcode;
    };
    void getCreateOutpourOrder(const QString& memberid, const OutpourOrder& order, const Callbacks<QString>& callbacks);
    /// The session parameter for a web page of the product's hosts, URL-safe, as its "secdata" query item.
    QString secdataFor(qint64 memberid) const;

    // Home and discovery (endpoints/Home.cpp).
    /// "/live/api/get_rank_live_videos" with `limit` 200 and the slide flag; page 1 answers from the cache first.
    void getRankLiveList(int page, const QString& slide, const Callbacks<ZRLivePage>& callbacks);
    /// "/live/api/get_follow_member_lives" with `limit` 200; page 1 is stored, and a stored copy is offered first.
    void getAttentionList(int page, const QString& memberid, const Callbacks<ZRLivePage>& callbacks);
    /// "/member/api/follow_friends" with `friendids`.
    void attentionUserWithId(const QString& memberid, const Callbacks<Done>& callbacks);
    /// "/member/api/cancle_follow" with `friendid`.
    void cancelAttentionWithId(const QString& memberid, const Callbacks<Done>& callbacks);
    /// "/live/api/get_new_live_videos" with `limit` 20; page 1 answers from the cache first.
    void getHotLiveList(int page, const Callbacks<ZRLivePage>& callbacks);
    /// "/member/api/get_rank_members" with `limit` 30.
    void getUserRank(int page, const QString& isIndex, const Callbacks<ZRUserPage>& callbacks);
    /// "/topic/api/get_rank_topics" with `limit` 20.
    void getRankTopicList(int page, const QString& isIndex, const Callbacks<ZRTopicPage>& callbacks);
    /// "/topic/api/get_topic_info" by id or by name (an empty one is left out): the `topic_info` of its reply.
    void getTopicDetailInfo(const QString& topicid, const QString& topic, const Callbacks<ZRLiveTopicModel>& callbacks);
    /// "/topic/api/get_topic_lives" (hot first) or "/topic/api/get_topic_new_lives" (newest first), `limit` 20.
    void getTopicLives(bool byHot, int page, const QString& topicid, const QString& topic,
                       const Callbacks<ZRLivePage>& callbacks);
    /// "/live/api/get_picture": the whole post.
    void getPictureDetailWithScid(const QString& scid, const Callbacks<ZRLiveModel>& callbacks);
    /// A new picture post: the JPEG to "/common/api/upload_file", then "/live/api/create_picture" with `desc` and
    /// the stored picture's address as `linkurl`; success gets the post. An upload whose reply has no address
    /// fails. Progress is the upload's share done, 0 to 1.
    void uploadPhotoWithData(const QByteArray& jpeg, const QString& desc, const Callbacks<ZRLiveModel>& callbacks,
                             std::function<void(double)> progress = {});
    /// "/comment/api/get_comments" of a post (`type` 2).
    void getCommentList(int page, const QString& scid, const Callbacks<ZRCommentPage>& callbacks);
    /// "/comment/api/create_comment" on a post (`type` 2); `commentid` only for an answer.
    void sendComment(const QString& scid, const QString& content, const QString& commentid,
                     const Callbacks<ZRCommentModel>& callbacks);
    /// "/comment/api/delete_comment".
    void deleteCommentWithId(const QString& commentid, const Callbacks<Done>& callbacks);
    /// "/live/api/delete_picture" (a photo) or "/live/api/delete_live_video" (a replay).
    void deletePost(const QString& scid, bool photo, const Callbacks<Done>& callbacks);
    /// "/praise/api/add_praise": one like of a post, with its `type`.
    void likePhotoOrVideo(const QString& scid, int type, const Callbacks<Done>& callbacks);
    /// "/live/api/get_rank_pictures" with `limit` 20; page 1 answers from the cache first.
    void getRankPhotoList(int page, const Callbacks<ZRLivePage>& callbacks);
    /// "/live/api/edit_picture" (a photo) or "/live/api/edit_live_video" (a replay) with a new `desc`.
    void editPostText(const QString& scid, bool photo, const QString& desc, const Callbacks<Done>& callbacks);
    /// "/member/api/get_recommand_masters": members worth following.
    void getFriendsRecommendList(const Callbacks<ZRUserPage>& callbacks);
    /// "/member/so_api/search_member_tips": members whose names hold the text, for hints.
    void searchMemberTips(const QString& key, const Callbacks<ZRUserPage>& callbacks);
    /// "/member/so_api/search_member": one page of the members found.
    void searchMember(const QString& key, int page, const Callbacks<ZRUserPage>& callbacks);
    // Comments, bullets and red envelopes (endpoints/Comments.cpp).
    /// "/redPacket/api/open", sealed under the red-envelope key: opens the envelope for the viewer, or answers again
    /// what an earlier opening got.
    void rapRedEnvelop(const ZRRedEnvelopModel& envelope, const QString& scid, const QString& memberId,
                       const Callbacks<RedEnvelopeOpening>& callbacks);
    /// "/redPacket/api/buy", payment-sealed; `anchor` for the anchor's own envelope. A reply whose `status` is not 1
    /// is a failure.
    void buyRedEnvelop(const QString& giftId, const QString& fromId, const QString& scid, bool anchor,
                       const Callbacks<RedEnvelopeBought>& callbacks);
    /// "/gift/api/buy_gift" for the bullet price entry: one paid bullet with its text; success gets the new balance.
    void buyBullet(const QString& giftId, const QString& fromId, const QString& anchorId, const QString& scid,
                   const QString& message, const Callbacks<qint64>& callbacks);
    /// "/live/api/get_playback_event" on the playback base: the events of the window [ts, ts + 5 s).
    void getReplayInfoWithLiveID(const QString& scid, std::chrono::milliseconds ts,
                                 const Callbacks<QList<ReplayEvent>>& callbacks);
    /// "/redPacket/api/get_coupon": a taxi coupon for an emptied envelope, sent to the phone number given.
    void getCoupon(const QString& memberId, const QString& envelope, const QString& mobile,
                   const Callbacks<CouponIssued>& callbacks);

    // The live room.
    /// "/live/api/get_live_video": one live, as the room shows it.
    void getLiveVideo(const QString& scid, const Callbacks<ZRLiveModel>& callbacks);
    /// "/live/api_open/get_weibo_check_lives": the running lives a room pages through.
    void getRecommendLivesWithScid(const QString& scid, const Callbacks<QList<ZRLiveModel>>& callbacks);
    /// "/live/api/finish_live_video", for the end screen: the server's final figures of the live.
    void finishLiveForStatistics(const QString& scid, const Callbacks<LiveStatistics>& callbacks);
    /// "/member/api/get_member_info_for_live": a member as the anchor's room knows him.
    void getLiveMemberInfo(const QString& memberId, const QString& anchorId, const Callbacks<LiveMember>& callbacks);
    /// "/member/api/black_members" and "/member/api/cancle_black": success gets the members the reply confirms.
    void blackListWithListString(const QString& memberIds, const QString& anchorId, const QString& scid,
                                 const Callbacks<QStringList>& callbacks);
    void cancelBlackListWithListString(const QString& memberIds, const QString& anchorId, const QString& scid,
                                       const Callbacks<QStringList>& callbacks);
    /// "/member/api/control_members" (the field "controlids") and "/member/api/cancle_control" ("controlid"):
    /// success gets the members the reply confirms. Made in a live (`scid`), the change is told to the member there.
    void addRoomControllers(const QString& memberIds, const QString& scid, const Callbacks<QStringList>& callbacks);
    void cancelRoomController(const QString& memberId, const QString& scid, const Callbacks<QStringList>& callbacks);
    /// "/member/api/get_controls": a page of the signed-in anchor's room controllers, 20 to a page.
    void getRoomControlListWithPage(int page, const Callbacks<ZRUserPage>& callbacks);
    /// "/member/api/get_watch_members": a page of the member's guard list; an empty list fails with 4006.
    void getGuardListWithPage(int page, const QString& memberId, const Callbacks<GuardPage>& callbacks);
    /// "/live/api/get_live_playback_members" on the playback base: a page of those who were in a replay's live, and
    /// their number in all.
    void getReplayAudienceWithLiveID(const QString& scid, int page, const Callbacks<ZRUserPage>& callbacks);
    /// "/widget/api/feedback": `type` 4 reports a live, whose id goes as `did`.
    void feedbackWithContent(const QString& content, int type, const QString& dataid, const QString& contact,
                             const Callbacks<Done>& callbacks);
    /// Posts the client-wide fields alone to an address a server message named; the caller vouches for its host.
    void postAbsolute(const QUrl& address, const Callbacks<Done>& callbacks);

    // Going live (endpoints/GoingLive.cpp).
    /// "/live/api/create_live_video"; `topic` and `address` travel only when given.
    void createLiveWithTitle(const QString& title, const QString& desc, const std::optional<QString>& topic,
                             const std::optional<QString>& address, const Callbacks<ZRLiveModel>& callbacks);
    /// "/live/api/edit_live_video" with a cover address; success gets the live's covers, a reply without them fails.
    void editLiveVideoStartInfoWithScid(const QString& scid, const QString& cover,
                                        const Callbacks<ZRCovers>& callbacks);
    /// Uploads the picture, then gives the live its address as cover.
    void updateLiveStartInfoWithScid(const QString& scid, const QByteArray& jpeg, std::function<void(double)> progress,
                                     const Callbacks<ZRCovers>& callbacks);
    /// "/topic/so_api/search_topic_tip": the topics that match the key.
    void getSearchTopicWithKeyWord(const QString& key, const Callbacks<QList<ZRLiveTopicModel>>& callbacks);
    /// Uploads the picture, then "/live/api/create_live_video" with the title, the description and its address as
    /// the cover.
    void getLiveStartInfoWithTitle(const QString& title, const QByteArray& jpeg, const QString& desc,
                                   const Callbacks<ZRLiveModel>& callbacks);
    /// "/live/api/share_live_report": a share of the live was made; for share type 0 the microblog status id
    /// travels as `wid`, else as `mid`.
    void getShareLiveReport(int type, const QString& scid, const QString& mid, int shareType, const QString& error,
                            const Callbacks<Done>& callbacks);
    /// The microblog's status update ("/2/statuses/update.json"): success gets the new status's id.
    void postWeiboStatus(const QString& status, const QString& accessToken, const Callbacks<QString>& callbacks);
    /// "/live/api/share_weibo_live_video": the server announces the anchor's live on his microblog, with or without
    /// the place.
    void shareWeiboLiveVideo(const QString& scid, bool positionSwitch, const Callbacks<Done>& callbacks);

    // Sharing, settings and web pages (endpoints/ShareSettings.cpp).
    /// "/live/api/get_shareinfo": the share texts of a live or post by target.
    void getShareInfoWithScid(const QString& scid, const Callbacks<ShareTexts>& callbacks);
    /// The sealed session that the product's web pages receive as `secdata`: the member, his access token, the
    /// device and the time, under the client-wide key.
    QString get_secdataWithMemberID(const QString& memberid) const;
    /// "/member/api/set_user_agreement" with `agree`.
    void getSetUserAgreementWithSuccess(const QString& memberid, const QString& agree,
                                        const Callbacks<Done>& callbacks);
    /// "/member/api/logout".
    void logoutWithSuccess(const Callbacks<Done>& callbacks);
    /// "/member/api/unbind_member_open": unbinds the member's microblog account.
    void getUnbindWeiBoWithSuccess(const QString& memberid, const Callbacks<Done>& callbacks);
    /// "/login/api/validate" on the payment base, sealed as a payment, with the `code` of a scanned web sign-in
    /// address (the text after its first "code=", up to the next "&").
    void verifyQRCodeWithSuccess(const QString& scanned, const QString& memberid, const Callbacks<Done>& callbacks);
    /// Confirms a web sign-in: the sealed member posted to the scanned address itself.
    void getLoginApiLoginWithSuccess(const QUrl& address, const QString& memberid, const Callbacks<Done>& callbacks);
    /// Cancels a web sign-in: "/login/api/cancel" on the payment base with the scanned address's query appended.
    void getLoginApiCancelLoginWithSuccess(const QString& memberid, const QString& query,
                                           const Callbacks<Done>& callbacks);
    /// An upload for a web page: success gets the stored picture's address; a reply without one fails.
    void getH5UploadFileWithSuccess(const QByteArray& jpeg, const Callbacks<QString>& callbacks,
                                    std::function<void(double)> progress = {});

    // Profiles (endpoints/Profiles.cpp).
    /// "/member/api/get_member_info" with `containlive` 0: a member's page; a stored answer comes first. A reply for
    /// another member fails.
    void getMemberProfile(const QString& memberid, const Callbacks<ZRMemberProfile>& callbacks);
    /// "/live/api/get_live_member_content_list": a page of a member's lives, replays and photos.
    void getUserLivesWithMemberid(const QString& memberid, int page, const Callbacks<ZRPostSizedPage>& callbacks);
    /// "/member/api/get_follows" and "/member/api/get_fans": a page of whom a member follows, or of his fans. An
    /// empty member id is left out.
    void getFollowUsersWithMemberid(const QString& memberid, int page, const Callbacks<ZRUserSizedPage>& callbacks);
    void getUserFansWithMemberid(const QString& memberid, int page, const Callbacks<ZRUserSizedPage>& callbacks);
    /// "/member/api/get_blacks": a page of the members the signed-in member has blocked.
    void getBlackListWithPage(int page, const Callbacks<ZRUserSizedPage>& callbacks);
    /// "/member/api/get_member_level".
    void getSetGrandInfo(const QString& memberid, const Callbacks<ZRGradeInfo>& callbacks);
    /// "/wallet/api/get_simple_wallet", sealed as a payment: the coins, the income and the pay page.
    void getMyWallet(const QString& memberid, const Callbacks<ZRWalletSummary>& callbacks);
    /// "/live/api/get_member_praise_lives" (`limit` 30) and "/live/api/get_member_comment_lives" (`limit` 20): the
    /// posts the signed-in member liked, and those he commented on with his comment.
    void getMyFavourites(int page, const Callbacks<ZRPostSizedPage>& callbacks);
    void getMyComments(int page, const Callbacks<ZRPostSizedPage>& callbacks);

    // The message centre (endpoints/MessageCentre.cpp).
    /// "/message/api/get_message_stat": the unread counters, asked for with "_readmessage" so that the reply
    /// carries them in its "ext" too (and the environment takes them from there before success runs).
    void getNewMessageNumSuccess(const Callbacks<MessageCounters>& callbacks);
    /// "/message/api/get_member_praises", "_comments", "_system_msg" and "_new_fans" by kind: one page, never cached.
    void getUserMessageWithPage(int page, MessageKind kind, const Callbacks<ZRMessagePage>& callbacks);

    /// Sends the call and maps its `data`; a reply whose data does not fit is a failure with a message.
    template <typename T, typename Parse>
    void call(const ApiRequest& request, const Callbacks<T>& callbacks, Parse parse);

private:
    void refreshReadMessageField();
    void takeMessageCounters(const JsonView& counters);
    /// The hosts that serve a play base or take a publish address, best first.
    void scheduleAddresses(const QString& kind, const QString& base, const Callbacks<QStringList>& callbacks);

    ZRLiveAppEnvironment& environment_;
    BaseHttpClient http_;
    struct Scheduled {
        QStringList addresses;
        std::chrono::milliseconds at;
    };
    std::map<QString, Scheduled> publishAddresses_;
};

template <typename T, typename Parse>
void ZRLiveHttpClient::call(const ApiRequest& request, const Callbacks<T>& callbacks, Parse parse) {
    refreshReadMessageField();
    const auto map = [parse](const Envelope& envelope, ApiError* error) -> std::optional<T> {
        std::optional<T> value = parse(envelope);
        if (!value)
            *error = {.kind = ApiError::Kind::BadReply, .detail = "the reply's data has the wrong types"};
        return value;
    };
    Callbacks<Envelope> raw{.context = callbacks.context, .failure = callbacks.failure};
    raw.success = [map, success = callbacks.success, failure = callbacks.failure](const Envelope& envelope) {
        ApiError error;
        if (auto value = map(envelope, &error)) {
            if (success)
                success(*value);
        } else if (failure) {
            failure(error);
        }
    };
    if (callbacks.cached) {
        raw.cached = [map, cached = callbacks.cached](const Envelope& envelope) {
            ApiError ignored;
            if (auto value = map(envelope, &ignored))
                cached(*value);
        };
    }
    http_.send(request, raw);
}
