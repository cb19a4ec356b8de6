/*
 * Fetches the gift lists by version, archives them as variant lists on disk and answers lookups
 * from those files. A refresh sends the version held for that catalogue, and store() either keeps
 * the files or replaces them, records the new version and emits stored. Room refreshes also save
 * the hidden entries and pass the gifts to the pack store, which is asked for their packs after a
 * failed or unchanged refresh too. Lookups filter the decoded items by status or type, so a
 * missing or unreadable file looks like an empty catalogue.
 */
#include "gifts/catalogue/GiftCatalogue.h"

#include "api/ZRLiveHttpClient.h"
#include "gifts/packs/PackStore.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/QNTFilePath.h"
#include "platform/ZRUserDefaultTool.h"

#include <QDataStream>
#include <QIODevice>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCatalogue, "chengyutai.gifts.catalogue")

namespace {

const char* versionKey(GiftCatalogue::Kind kind) {
    return kind == GiftCatalogue::Kind::Room ? "gift_version" : "private_gift_version";
}

const char* fileOf(GiftCatalogue::Kind kind) {
    return kind == GiftCatalogue::Kind::Room ? GiftCatalogue::kRoomFile : GiftCatalogue::kPrivateFile;
}

QByteArray archive(const QVariant& value) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The stream version is pinned here and in unarchive() alike. If the two differed, or followed
    // the Qt in use, files written earlier could stop decoding.
    stream.setVersion(QDataStream::Qt_6_4);
    stream << value;
    return bytes;
}

QVariant unarchive(const QByteArray& bytes) {
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_6_4);
    QVariant value;
    stream >> value;
    // A truncated or foreign file leaves the stream in an error state. The invalid variant
    // returned then makes items() report an empty list, and the next refresh sends version 0.
    return stream.status() == QDataStream::Ok ? value : QVariant();
}

// Reads a number that may arrive as text. "3" converts directly; "3.0" fails as an integer, goes
// through double and still gives 3. Text that is no number gives 0.
qint64 integerOf(const QVariant& value) {
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? number : static_cast<qint64>(value.toDouble());
}

// Items that fromItem() cannot turn into a record are dropped without a message, then `keep` picks
// from the rest.
QList<ZRGiftTypeModel> records(const QVariantList& items, const std::function<bool(const ZRGiftTypeModel&)>& keep) {
    QList<ZRGiftTypeModel> kept;
    for (const QVariant& item : items)
        if (auto record = ZRGiftTypeModel::fromItem(item); record && keep(*record))
            kept << *record;
    // Stable, so gifts with equal `listorder` keep the order they have in the file.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.listorder < b.listorder; });
    return kept;
}

} // namespace

GiftCatalogue::GiftCatalogue(ZRLiveHttpClient& api, PackStore* packs) : api_(api), packs_(packs) {
    // Gives the pack store the gifts already on disk, so it need not wait for the first refresh to
    // know them.
    if (packs_)
        packs_->setGifts(getGiftTypeFromLocal(Kind::Room));
}

QString GiftCatalogue::filePath(const char* name) const {
    return QNTFilePath::sharedInstance().documentsPath() + '/' + QString::fromLatin1(name);
}

QVariantList GiftCatalogue::items(const char* file) const {
    const auto bytes = files::read(filePath(file));
    if (!bytes)
        return {};
    const QVariant value = unarchive(*bytes);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

// Counts raw items whatever their status, so it can be true while getGiftTypeFromLocal() returns
// nothing because no gift is on sale.
bool GiftCatalogue::ishaveDatainLocal(Kind kind) const {
    return !items(fileOf(kind)).isEmpty();
}

QList<ZRGiftTypeModel> GiftCatalogue::getGiftTypeFromLocal(Kind kind) const {
    return records(items(fileOf(kind)), [](const auto& gift) { return gift.status == ZRGiftTypeModel::OnSale; });
}

QList<ZRGiftTypeModel> GiftCatalogue::getDanmuTypeFromLocal() const {
    return records(items(kHiddenFile), [](const auto& gift) { return gift.type == ZRGiftTypeModel::BulletPrice; });
}

std::optional<ZRGiftTypeModel> GiftCatalogue::presenterRedEnvelopModel() const {
    // Walks the raw items because getGiftTypeFromLocal() keeps only gifts on sale and would filter
    // this entry out. The first match in file order wins; `listorder` plays no part.
    for (const QVariant& item : items(kRoomFile))
        if (auto gift = ZRGiftTypeModel::fromItem(item);
            gift && gift->status == ZRGiftTypeModel::NotShown && gift->type == ZRGiftTypeModel::AnchorEnvelope)
            return gift;
    return std::nullopt;
}

QString GiftCatalogue::getRedEnvelopGiftCover() const {
    for (const ZRGiftTypeModel& gift : getGiftTypeFromLocal(Kind::Room))
        if (gift.isEnvelope())
            return gift.cover;
    return {};
}

qint64 GiftCatalogue::getGiftVersion_Local(Kind kind) const {
    const QVariant value = ZRUserDefaultTool::getObjectFor(versionKey(kind));
    // 0 stands for no version held, which is also what refresh() sends when the file has no items.
    return value.isValid() ? integerOf(value) : 0;
}

void GiftCatalogue::setGiftVersion_Local(Kind kind, qint32 version) {
    ZRUserDefaultTool::addObject(version, versionKey(kind));
}

void GiftCatalogue::loadAllGiftData() {
    getGiftTypeFromNet(Kind::Room);
    getGiftTypeFromNet(Kind::PrivateChat);
}

void GiftCatalogue::getGiftTypeFromNet(Kind kind, const Answer& answer) {
    refresh(kind, false, answer);
}

void GiftCatalogue::forceGetGiftTypeFromNet(Kind kind, const Answer& answer) {
    refresh(kind, true, answer);
}

void GiftCatalogue::refresh(Kind kind, bool force, const Answer& answer) {
    auto& requested = requested_[static_cast<int>(kind)];
    const auto now = Clock::sharedInstance().uptime();
    // A call exactly 600 s after the last one is still skipped; just past that it goes through. A
    // skipped call never reaches `answer`.
    if (!force && requested && now - *requested <= kRefreshInterval)
        return;
    // Stamped before the request goes out, so calls made while it is under way are skipped as
    // well. A failure does not take the stamp back: unforced calls then wait out the interval.
    // Forced refreshes restart it too.
    requested = now;
    // A stored version without readable items would be answered "unchanged" for good.
    const qint64 sent = ishaveDatainLocal(kind) ? getGiftVersion_Local(kind) : 0;
    api_.getGiftlist_byVersion(
        static_cast<qint32>(sent),
        kind == Kind::Room ? ZRLiveHttpClient::GiftCatalogueKind::Room
                           : ZRLiveHttpClient::GiftCatalogueKind::PrivateChat,
        {.context = this,
         .success = [this, kind, sent, force,
                     answer](const GiftCatalogueReply& reply) { store(kind, sent, reply, force, answer); },
         .failure =
             [this, kind, answer](const ApiError& error) {
                 qCInfo(lcCatalogue) << "catalogue refresh failed:" << error.detail;
                 // The list on disk is still usable after a failure, so its packs are requested
                 // all the same.
                 if (kind == Kind::Room)
                     fetchPacks();
                 if (answer)
                     answer(false);
             }});
}

void GiftCatalogue::store(Kind kind, qint64 sent, const GiftCatalogueReply& reply, bool force, const Answer& answer) {
    const auto unchanged = [&] {
        if (kind == Kind::Room)
            fetchPacks();
        if (force && answer)
            answer(ishaveDatainLocal(kind));
    };
    // Compared with the version that was sent, since the stored one may have changed meanwhile.
    // Sent 7 and answered 7 means unchanged. Sent 0 and answered 0 with items is stored, because 0
    // never counts as a match. An empty list never overwrites the one on disk.
    if ((reply.giftVersion != 0 && reply.giftVersion == sent) || reply.list.isEmpty())
        return unchanged();

    QVariantList copy = reply.list;
    if (kind == Kind::Room && reply.nodisplay.typeId() == QMetaType::QVariantList) {
        // The anchor's envelope arrives among the hidden entries, but presenterRedEnvelopModel()
        // looks in the room file, so it is copied there. The other hidden entries go to their own
        // file only.
        for (const QVariant& item : reply.nodisplay.toList()) {
            const QVariantMap fields = item.toMap();
            if (integerOf(fields.value("status")) == ZRGiftTypeModel::NotShown &&
                integerOf(fields.value("type")) == ZRGiftTypeModel::AnchorEnvelope)
                copy << item;
        }
    }
    const bool written = files::write(filePath(fileOf(kind)), archive(copy));
    // Recorded only once the list is on disk. With the order reversed, a failed write would leave
    // the old list under the new version, and the server would go on calling it unchanged.
    if (written)
        setGiftVersion_Local(kind, static_cast<qint32>(reply.giftVersion));
    else
        qCWarning(lcCatalogue) << "could not write the catalogue file";
    if (kind == Kind::Room) {
        if (!files::write(filePath(kHiddenFile), archive(reply.nodisplay)))
            qCWarning(lcCatalogue) << "could not write the hidden entries";
        // Reads the file back instead of using the reply, so after a failed write the pack store
        // keeps working from the list that readers see.
        if (packs_)
            packs_->setGifts(getGiftTypeFromLocal(Kind::Room));
        fetchPacks();
    }
    // Emitted after the hidden entries are written too, so a listener that reads the bullet prices
    // gets the new ones.
    if (written)
        emit stored(kind);
    if (answer && (kind == Kind::Room || force))
        answer(written);
}

void GiftCatalogue::fetchPacks() const {
    // A pack whose download failed is asked for again at the next refresh.
    if (!packs_)
        return;
    for (const ZRGiftTypeModel& gift : getGiftTypeFromLocal(Kind::Room))
        if (!gift.fileurl.isEmpty())
            packs_->downloadZipFile(gift.fileurl, QString::number(gift.giftid));
}
