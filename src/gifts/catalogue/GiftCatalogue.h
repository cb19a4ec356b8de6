#pragma once

#include "api/GiftRecords.h"
#include "platform/Service.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class ZRLiveHttpClient;
class PackStore;

/// The process's two gift catalogues, the room's and the private chat's, each fetched by version and kept as the
/// server's item dictionaries in a file of the documents folder. Readers read the files anew on every call.
class GiftCatalogue : public QObject, public Service<GiftCatalogue> {
    Q_OBJECT

public:
    enum class Kind { Room, PrivateChat };
    static constexpr std::chrono::seconds kRefreshInterval{600};
    static constexpr auto kRoomFile = "JsonFile.json";
    static constexpr auto kHiddenFile = "nodisplay.json";
    static constexpr auto kPrivateFile = "JsonFile_private.json";

    /// `packs` (may be null) fetches the animation packs the room catalogue names.
    GiftCatalogue(ZRLiveHttpClient& api, PackStore* packs);

    /// Called once with whether the catalogue holds items afterwards.
    using Answer = std::function<void(bool haveItems)>;
    /// Refreshes unless one was asked for in the last 600 s. `answer` hears of a failed request and, for the room
    /// catalogue only, of a new list stored; a private-chat list stored, an unchanged catalogue and a skipped refresh
    /// say nothing (`stored` tells of a new list of either).
    void getGiftTypeFromNet(Kind kind, const Answer& answer = {});
    /// Refreshes at once and always answers.
    void forceGetGiftTypeFromNet(Kind kind, const Answer& answer = {});
    /// Both catalogues, unless refreshed lately.
    void loadAllGiftData();

    bool ishaveDatainLocal(Kind kind) const;
    /// The gifts on sale, by `listorder`.
    QList<ZRGiftTypeModel> getGiftTypeFromLocal(Kind kind) const;
    /// The bullet prices, by `listorder`.
    QList<ZRGiftTypeModel> getDanmuTypeFromLocal() const;
    std::optional<ZRGiftTypeModel> presenterRedEnvelopModel() const;
    /// The cover of the viewer's red-envelope gift.
    QString getRedEnvelopGiftCover() const;

    qint64 getGiftVersion_Local(Kind kind) const;
    void setGiftVersion_Local(Kind kind, qint32 version);

    QString filePath(const char* name) const;

signals:
    /// A refresh wrote a new list: readers of that catalogue read again.
    void stored(GiftCatalogue::Kind kind);

private:
    void refresh(Kind kind, bool force, const Answer& answer);
    void store(Kind kind, qint64 sent, const GiftCatalogueReply& reply, bool force, const Answer& answer);
    void fetchPacks() const;
    QVariantList items(const char* file) const;

    ZRLiveHttpClient& api_;
    PackStore* packs_;
    std::optional<std::chrono::milliseconds> requested_[2];
};
