#include "api/ZRLiveHttpClient.h"

#include "platform/ZRUserDefaultTool.h"

void ZRLiveHttpClient::getNewMessageNumSuccess(const Callbacks<MessageCounters>& callbacks) {
    // Forgetting when the counters were last asked for makes this call ask for them.
    ZRUserDefaultTool::removeObjectFor(QStringLiteral("ReadMessageInterval"));
    call(ApiRequest{.path = "/message/api/get_message_stat"}, callbacks,
         [this](const Envelope&) { return std::optional(environment_.readMessageInfo()); });
}

void ZRLiveHttpClient::getUserMessageWithPage(int page, MessageKind kind, const Callbacks<ZRMessagePage>& callbacks) {
    static constexpr const char* paths[] = {"/message/api/get_member_praises", "/message/api/get_member_comments",
                                            "/message/api/get_member_system_msg", "/message/api/get_member_new_fans"};
    call(ApiRequest{.path = paths[static_cast<int>(kind)], .fields = {{"page", QString::number(page)}}}, callbacks,
         [kind](const Envelope& envelope) -> std::optional<ZRMessagePage> {
             if (!envelope.data.isObject())
                 return std::nullopt;
             return ZRMessagePage::fromJson(kind, envelope.data);
         });
}
