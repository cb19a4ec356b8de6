// Hostile texts, as a message store's rows or a private message's push may hold them, never crash the record
// readers; a payload that reads writes a text that reads back the same.

#include "messages/store/ChatRecords.h"

#include <QJsonDocument>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)ZRLiveAllChatMessageModel::fromMessageJson(text);
    (void)CLUser::chatModelWithDictionary(QJsonDocument::fromJson(text.toUtf8()).object());
    if (const auto line = ZRLiveChatLastDisplayNewModel::fromJson(text)) {
        const auto again = ZRLiveChatLastDisplayNewModel::fromJson(line->toJson());
        if (!again || again->toJson() != line->toJson()) {
            std::fprintf(stderr, "message rows: a last line does not read back as written\n");
            std::abort();
        }
    }
    if (const auto payload = ZRLiveChatMessageTypeModel::fromJson(text)) {
        const auto again = ZRLiveChatMessageTypeModel::fromJson(payload->toJson());
        if (!again || again->toJson() != payload->toJson()) {
            std::fprintf(stderr, "message rows: a payload does not read back as written\n");
            std::abort();
        }
    }
    return 0;
}
