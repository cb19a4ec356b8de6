// Hostile replies, plain or deflated, never crash the envelope reader nor the records read from what it accepts:
// every record type reads the data, each element of a data list and the ext, whatever they hold.

#include "api/BaseHttpClient.h"
#include "api/GiftRecords.h"
#include "api/LiveRecords.h"
#include "api/ProfileRecords.h"
#include "api/Records.h"
#include "api/ShareRecords.h"
#include "api/WalletRecords.h"
#include "api/ZRLiveLoginUser.h"

namespace {

void readAll(const JsonView& json) {
    (void)LiveStatistics::fromJson(json);
    (void)ReplayEvent::fromJson(json);
    (void)LiveMember::fromJson(json);
    (void)ZRMemberProfile::fromJson(json);
    (void)ZRGradeInfo::fromJson(json);
    (void)ZRLiveModel::fromJson(json);
    (void)ZRLiveUser::fromJson(json);
    (void)ZRDetailUserModel::fromJson(json);
    (void)ZRGiftModel::fromJson(json);
    (void)ZRSliderModel::fromJson(json);
    (void)ZRLivePage::fromJson(json);
    (void)ZRLiveTopicModel::fromJson(json);
    (void)ZRCommentModel::fromJson(json);
    (void)ShareTexts::fromJson(json);
    (void)ZRPayProductModel::fromJson(json);
    (void)ZRLiveTopupModel::fromJson(json);
    (void)ZRLiveLoginUser::fromJson(json);
    (void)ZRGiftTypeModel::fromItem(json.raw().toVariant());
    (void)ZRLink::fromText(json.raw().toString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    ApiError error;
    const std::optional<Envelope> envelope = BaseHttpClient::parseReply(body, (data[0] & 1) != 0, &error);
    if (!envelope)
        return 0;
    readAll(envelope->data);
    readAll(envelope->ext);
    readAll(envelope->status);
    const QJsonArray rows = envelope->data.raw().toArray();
    for (const QJsonValue& row : rows)
        readAll(JsonView(row));
    return 0;
}
