/*
 * Builds the requests for signing in, registering, binding accounts, reading and changing
 * profiles, and fetching identities from outside services. Each method hands call() an ApiRequest,
 * the caller's callbacks and a function that turns the reply's Envelope into an optional result;
 * that function returns an empty optional when the reply lacks what the result needs. The four
 * ways in with a phone or an outside account share signInReply and the SignIn seal, so they agree
 * on what a session is. Nothing here archives a user or hands on tokens: the receiver of a
 * SignInReply does that through ZRLiveLoginUser::signIn.
 */
#include "api/ZRLiveHttpClient.h"

namespace {

// Turns a reply into a session, or nothing. The record is parsed before its parts are checked,
// which works because fromJson takes every field as optional. A reply with memberid "7" and an
// access token but no refresh token is refused, since all three are needed.
std::optional<SignInReply> signInReply(const Envelope& envelope) {
    const JsonView& data = envelope.data;
    SignInReply reply{.user = ZRLiveLoginUser::fromJson(data)};
    // Without its id or its session a reply signs nobody in, whatever its result says.
    if (!data.isObject() || reply.user.memberid.isEmpty() || reply.user.accesstoken.isEmpty() ||
        reply.user.refreshtoken.isEmpty())
        return std::nullopt;
    // Asks whether birthday is there, not what it holds, because the parsed record has 0 both for
    // a missing birthday and for one at the start of 1970. A reply with birthday 0, a
    // constellation and a nickname therefore counts as complete; the same reply without the
    // birthday key does not.
    reply.profileComplete =
        !data["birthday"].isAbsent() && !reply.user.constellation.isEmpty() && !reply.user.nickname.isEmpty();
    return reply;
}

// Drops the fields whose value is empty, so that the server gets no key at all rather than a blank
// one. With mobile "123", method "1" and an empty country, two fields are sent. Use it where a
// field may be missing; a plain field list sends blanks as they are.
wire::Fields present(std::initializer_list<std::pair<const char*, QString>> fields) {
    wire::Fields kept;
    for (const auto& [name, value] : fields)
        if (!value.isEmpty())
            kept.emplace(name, value);
    return kept;
}

} // namespace

// Both fields go out even when empty, unlike in the methods that build theirs with present().
void ZRLiveHttpClient::mobileLogin(const QString& phone, const QString& password,
                                   const Callbacks<SignInReply>& callbacks) {
    call(ApiRequest{.path = "/member/api/login",
                    .fields = {{"loginname", phone}, {"password", password}},
                    .seal = ApiRequest::Seal::SignIn},
         callbacks, signInReply);
}

// The method number is turned into text first, so 0 becomes "0" and is still sent; only an empty
// phone or country drops out. The result is the reply's message, passed on even when it is empty.
void ZRLiveHttpClient::sendSMS(const QString& phone, int method, const QString& country,
                               const Callbacks<QString>& callbacks) {
    call(ApiRequest{.path = "/common/api/send_sms",
                    .fields = present({{"mobile", phone}, {"method", QString::number(method)}, {"country", country}})},
         callbacks, [](const Envelope& envelope) { return std::optional(envelope.msg); });
}

// The reply goes through the same test as a login, so registering succeeds only when the server
// also opens a session; no second login request is made.
void ZRLiveHttpClient::mobileRegister(const QString& phone, const QString& password, const QString& code,
                                      const QString& country, const Callbacks<SignInReply>& callbacks) {
    call(ApiRequest{.path = "/member/api/mregister",
                    .fields = present(
                        {{"loginname", phone}, {"password", password}, {"checkcode", code}, {"country", country}}),
                    .seal = ApiRequest::Seal::SignIn},
         callbacks, signInReply);
}

// Sends the same fields as mobileRegister and differs in the path alone. The reply must carry a
// whole session here too: one that merely confirms the new password, without id and tokens, gives
// no SignInReply.
void ZRLiveHttpClient::mobileForgetPassword(const QString& phone, const QString& password, const QString& code,
                                            const QString& country, const Callbacks<SignInReply>& callbacks) {
    call(ApiRequest{.path = "/member/api/forget_password",
                    .fields = present(
                        {{"loginname", phone}, {"password", password}, {"checkcode", code}, {"country", country}}),
                    .seal = ApiRequest::Seal::SignIn},
         callbacks, signInReply);
}

// Serves both registration and login with an outside account; the isLogin flag only decides
// whether the method field is forced to "login".
void ZRLiveHttpClient::login(const RegistrationParameters& parameters, bool isLogin,
                             const Callbacks<SignInReply>& callbacks) {
    // A copy, since the caller's parameters are const and must not gain the field set below.
    wire::Fields fields = parameters;
    // Overwrites a method the caller may already have put in. When isLogin is false, the caller's
    // own value, or its absence, goes out untouched.
    if (isLogin)
        fields.insert_or_assign("method", "login");
    // This one path has always been written without its leading slash.
    call(ApiRequest{.path = "member/api/register", .fields = fields, .seal = ApiRequest::Seal::SignIn}, callbacks,
         signInReply);
}

// Fetches a member's profile and accepts it only if it belongs to the member asked for. The id is
// captured by value, so the check does not depend on the caller's string still existing when the
// reply is read.
void ZRLiveHttpClient::getUserInfoWithId(const QString& memberid, const Callbacks<ZRLiveLoginUser>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_member_info", .fields = {{"memberid", memberid}}}, callbacks,
         [memberid](const Envelope& envelope) -> std::optional<ZRLiveLoginUser> {
             ZRLiveLoginUser user = ZRLiveLoginUser::fromJson(envelope.data);
             // The emptiness test is not redundant: with an empty memberid asked for, a reply
             // without an id would pass the comparison alone.
             if (user.memberid.isEmpty() || user.memberid != memberid)
                 return std::nullopt;
             return user;
         });
}

// Reads a list of sections, each with a sort key and its own list of countries and codes. Missing
// parts shorten the result instead of failing it.
void ZRLiveHttpClient::getCountryCode(const Callbacks<QList<AreaCodeSection>>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_country_code"}, callbacks, [](const Envelope& envelope) {
        QList<AreaCodeSection> sections;
        // The list test sits in the loop condition, so data of another shape gives zero rounds and
        // an empty result, which still counts as a success.
        for (qsizetype s = 0; envelope.data.isList() && s < envelope.data.size(); ++s) {
            const JsonView section = envelope.data[s];
            AreaCodeSection kept{.sort = section["sort"].text()};
            // Guarded in the same way: a section without a list is kept, with its sort key and no
            // countries.
            for (qsizetype r = 0; section["list"].isList() && r < section["list"].size(); ++r)
                kept.list.append({section["list"][r]["country"].text(), section["list"][r]["code"].text()});
            sections.append(kept);
        }
        return std::optional(sections);
    });
}

// No field of the reply is required, so a PhoneBinding comes back even when checkmobile is not
// "1"; the caller has to look at that value to know whether the number is bound.
void ZRLiveHttpClient::getBindPhone(const QString& memberid, const QString& mobile, const QString& code,
                                    const QString& country, const Callbacks<PhoneBinding>& callbacks) {
    call(ApiRequest{.path = "/member/api/mobile_auth",
                    .fields = present(
                        {{"memberid", memberid}, {"mobile", mobile}, {"checkcode", code}, {"country", country}})},
         callbacks, [](const Envelope& envelope) {
             return std::optional(PhoneBinding{envelope.data["checkmobile"].text(), envelope.data["mobile"].text(),
                                               envelope.data["country"].text()});
         });
}

void ZRLiveHttpClient::getBindIngWeiBo(const QString& memberid, const QString& openid, const QString& token,
                                       const QString& refreshtime,
                                       const Callbacks<std::optional<WeiboBindInfo>>& callbacks) {
    call(ApiRequest{.path = "/member/api/bind_member_open",
                    .fields = present(
                        {{"memberid", memberid}, {"openid", openid}, {"token", token}, {"refreshtime", refreshtime}})},
         callbacks, [](const Envelope& envelope) {
             const JsonView info = envelope.data["bindinfo"];
             std::optional<WeiboBindInfo> binding;
             // Only a dictionary makes a binding; with bindinfo missing or of another shape,
             // binding stays empty, which is different from a binding whose texts are empty. The
             // is_v flag is compared as text, so only "1" sets it.
             if (info.isDictionary())
                 binding = WeiboBindInfo{info["token"].text(), info["refreshtoken"].text(), info["expiretime"].text(),
                                         info["is_v"].text() == u"1"};
             return std::optional(binding);
         });
}

// Goes to the payment server with the payment seal and the device address, not to the ordinary API
// as the other bindings do. All four fields are sent even when empty, and the reply's data is not
// read.
void ZRLiveHttpClient::getDrawFromWeixin(const QString& memberid, const QString& openid, const QString& avatar,
                                         const QString& nickname, const Callbacks<Done>& callbacks) {
    call(ApiRequest{.base = ApiRequest::Base::Pay,
                    .path = "/bind/api/member_bind",
                    .fields = {{"memberid", memberid}, {"openid", openid}, {"avatar", avatar}, {"nickname", nickname}},
                    .seal = ApiRequest::Seal::Payment,
                    .withDeviceAddress = true},
         callbacks, [](const Envelope&) { return std::optional(Done{}); });
}

// Sends the changed fields and returns the profile the reply carries. That record may be partial,
// so merge it into the kept one with withProfileOf instead of replacing it, or the session tokens
// would be lost.
void ZRLiveHttpClient::modifyUserInfo(const wire::Fields& fields, const QString& memberid,
                                      const Callbacks<ZRLiveLoginUser>& callbacks) {
    wire::Fields sent = fields;
    // Set after the copy so that the argument wins over a memberid among the caller's fields. The
    // reply is checked against this same id.
    sent.insert_or_assign("memberid", memberid);
    call(ApiRequest{.path = "/member/api/modify_member", .fields = sent}, callbacks,
         [memberid](const Envelope& envelope) -> std::optional<ZRLiveLoginUser> {
             ZRLiveLoginUser user = ZRLiveLoginUser::fromJson(envelope.data);
             if (user.memberid != memberid)
                 return std::nullopt;
             return user;
         });
}

// Looks up a microblog profile. Only idstr is required; the other texts may come back empty.
void ZRLiveHttpClient::getWeiboUser(const QString& appKey, const QString& token, const QString& uid,
                                    const Callbacks<WeiboUser>& callbacks) {
    call(ApiRequest{.path = "/outside/api/weibo_user",
                    .fields = {{"source", appKey}, {"access_token", token}, {"uid", uid}}},
         callbacks, [](const Envelope& envelope) -> std::optional<WeiboUser> {
             const JsonView& d = envelope.data;
             if (d["idstr"].text().isEmpty())
                 return std::nullopt;
             // The values are matched to the members of WeiboUser by position, and all are texts,
             // so a changed order would still compile and put them in the wrong places.
             return WeiboUser{d["idstr"].text(),  d["name"].text(),         d["screen_name"].text(), d["domain"].text(),
                              d["gender"].text(), d["avatar_large"].text(), d["location"].text()};
         });
}

// Trades the code from the WeChat sign-in for an access token. Both token and openid must be
// there, because getWeChatUser needs the pair for its own request.
void ZRLiveHttpClient::getWeChatToken(const QString& appId, const QString& secret, const QString& code,
                                      const Callbacks<WeChatToken>& callbacks) {
    call(
        ApiRequest{
            .path = "/outside/api/wechat_token",
            .fields = {{"appid", appId}, {"secret", secret}, {"code", code}, {"grant_type", "authorization_code"}}},
        callbacks, [](const Envelope& envelope) -> std::optional<WeChatToken> {
            WeChatToken token{envelope.data["access_token"].text(), envelope.data["openid"].text()};
            if (token.access_token.isEmpty() || token.openid.isEmpty())
                return std::nullopt;
            return token;
        });
}

void ZRLiveHttpClient::getWeChatUser(const QString& token, const QString& openid,
                                     const Callbacks<WeChatUser>& callbacks) {
    call(ApiRequest{.path = "/outside/api/wechat_user", .fields = {{"access_token", token}, {"openid", openid}}},
         callbacks, [](const Envelope& envelope) -> std::optional<WeChatUser> {
             const JsonView& d = envelope.data;
             // An answer without the account's id is an error, whatever else it holds.
             if (d["openid"].text().isEmpty())
                 return std::nullopt;
             // The cast is needed because braces do not allow a silent narrowing to int.
             return WeChatUser{d["openid"].text(), d["nickname"].text(), d["headimgurl"].text(),
                               static_cast<int>(d["sex"].integer())};
         });
}

void ZRLiveHttpClient::getQQUser(const QString& appId, const QString& token, const QString& openid,
                                 const Callbacks<QQUser>& callbacks) {
    call(ApiRequest{.path = "/outside/api/qq_user",
                    .fields = {{"oauth_consumer_key", appId}, {"access_token", token}, {"openid", openid}}},
         callbacks, [](const Envelope& envelope) -> std::optional<QQUser> {
             const JsonView& d = envelope.data;
             // The answer is checked for shape only, and QQUser gets no id from it; the caller
             // already holds the openid it sent. A dictionary without a nickname still passes.
             if (!d.isDictionary())
                 return std::nullopt;
             return QQUser{d["nickname"].text(), d["gender"].text(), d["figureurl_qq_2"].text(), d["province"].text(),
                           d["city"].text()};
         });
}

void ZRLiveHttpClient::grantOutside(const QString& service, const QString& account,
                                    const Callbacks<OutsideGrant>& callbacks) {
    call(ApiRequest{.path = "/outside/api/grant", .fields = {{"service", service}, {"account", account}}}, callbacks,
         [](const Envelope& envelope) -> std::optional<OutsideGrant> {
             OutsideGrant grant{envelope.data["uid"].text(), envelope.data["token"].text(),
                                envelope.data["expires"].integer()};
             // The expiry is not part of this test, so a grant can come through with a uid and a
             // token but no usable expiry.
             if (grant.uid.isEmpty() || grant.token.isEmpty())
                 return std::nullopt;
             return grant;
         });
}

void ZRLiveHttpClient::authorizeSibling(const QString& appId, const QString& secret, const QString& account,
                                        const QString& token, const Callbacks<SiblingGrant>& callbacks) {
    call(ApiRequest{.path = "/outside/api/sibling_authorize",
                    .fields = {{"appid", appId}, {"secretkey", secret}, {"account", account}, {"token", token}},
                    .seal = ApiRequest::Seal::SignIn},
         callbacks, [](const Envelope& envelope) -> std::optional<SiblingGrant> {
             SiblingGrant grant{envelope.data["memberid"].text(), envelope.data["accesstoken"].text(),
                                envelope.data["refreshtoken"].text()};
             // Only the member id is required. The two tokens may be empty in a grant that is
             // returned, unlike in signInReply, which demands them.
             if (grant.memberid.isEmpty())
                 return std::nullopt;
             return grant;
         });
}
