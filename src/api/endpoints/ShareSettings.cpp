#include "api/Json.h"
#include "api/ZRLiveHttpClient.h"

ShareTexts ShareTexts::fromJson(const JsonView& json) {
    const auto text = [&](const char* key) { return json[key].raw().isString() ? json[key].text() : QString(); };
    return {.weibo = text("weibo"),
            .weixin = text("weixin"),
            .weixinCircle = text("weixinCircle"),
            .qq = text("qq"),
            .qZone = text("qZone")};
}

QString ShareTexts::forTarget(int target) const {
    switch (target) {
    case 0:
        return weibo;
    case 1:
        return weixin;
    case 2:
        return weixinCircle;
    case 3:
        return qq;
    case 4:
        return qZone;
    default:
        return {};
    }
}

bool ShareTexts::isEmpty() const {
    return weibo.isEmpty() && weixin.isEmpty() && weixinCircle.isEmpty() && qq.isEmpty() && qZone.isEmpty();
}

void ZRLiveHttpClient::getShareInfoWithScid(const QString& scid, const Callbacks<ShareTexts>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_shareinfo", .fields = {{"scid", scid}}}, callbacks,
         [](const Envelope& envelope) -> std::optional<ShareTexts> {
             if (!envelope.data.isObject())
                 return std::nullopt;
             return ShareTexts::fromJson(envelope.data);
         });
}

QString ZRLiveHttpClient::get_secdataWithMemberID(const QString& memberid) const {
    return http_.webSessionParameter(memberid);
}

void ZRLiveHttpClient::getSetUserAgreementWithSuccess(const QString& memberid, const QString& agree,
                                                      const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = "/member/api/set_user_agreement", .fields = {{"memberid", memberid}, {"agree", agree}}},
         callbacks, [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::logoutWithSuccess(const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = "/member/api/logout"}, callbacks, [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::getUnbindWeiBoWithSuccess(const QString& memberid, const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = "/member/api/unbind_member_open", .fields = {{"memberid", memberid}}}, callbacks,
         [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::verifyQRCodeWithSuccess(const QString& scanned, const QString& memberid,
                                               const Callbacks<Done>& callbacks) {
    // The code runs from the first "code=" to the next field, if any.
    const qsizetype at = scanned.indexOf(u"code=");
    const QString code = at < 0 ? QString() : scanned.mid(at + 5).section(u'&', 0, 0);
    call(ApiRequest{.base = ApiRequest::Base::Pay,
                    .path = "/login/api/validate",
                    .fields = {{"memberid", memberid}, {"code", code}},
                    .seal = ApiRequest::Seal::Payment,
                    .withDeviceAddress = true},
         callbacks, [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::getLoginApiLoginWithSuccess(const QUrl& address, const QString& memberid,
                                                   const Callbacks<Done>& callbacks) {
    call(ApiRequest{.fields = {{"memberid", memberid}},
                    .seal = ApiRequest::Seal::Payment,
                    .withDeviceAddress = true,
                    .absolute = address},
         callbacks, [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::getLoginApiCancelLoginWithSuccess(const QString& memberid, const QString& query,
                                                         const Callbacks<Done>& callbacks) {
    call(ApiRequest{.base = ApiRequest::Base::Pay,
                    .path = "/login/api/cancel" + query,
                    .fields = {{"memberid", memberid}},
                    .seal = ApiRequest::Seal::Payment,
                    .withDeviceAddress = true},
         callbacks, [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::getH5UploadFileWithSuccess(const QByteArray& jpeg, const Callbacks<QString>& callbacks,
                                                  std::function<void(double)> progress) {
    uploadFile(Upload::File, jpeg, "temp.jpg", "image/jpg", callbacks,
               [progress = std::move(progress)](qint64 sent, qint64 total) {
                   if (progress && total > 0)
                       progress(static_cast<double>(sent) / static_cast<double>(total));
               });
}
