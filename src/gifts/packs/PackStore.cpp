/*
 * Keeps the gifts' animation packs on disk, one folder for each gift id and pack name, and fetches
 * those that lack a first frame. A fetch goes from the download manager to a worker thread that
 * unpacks the archive, then back through the mailbox to the store's own thread, where the result
 * is signalled. busy_ holds a gift's id for that whole way, and workers_ holds the thread until
 * its result arrives. Lookups start from the URLs that setGifts() stored, so they find nothing
 * before it is called.
 */
#include "gifts/packs/PackStore.h"

#include "api/BaseDownloadManager.h"
#include "gifts/packs/MainThreadMailbox.h"
#include "platform/Files.h"
#include "platform/ThreadReaper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcPacks, "chengyutai.gifts.packs")

namespace {

/// The leading decimal digits of a gift id text; 0 without any.
qint64 idOf(const QString& giftId) {
    // Stopping at 18 digits keeps the number within qint64, whose largest value has 19.
    qsizetype digits = 0;
    while (digits < giftId.size() && giftId.at(digits).isDigit() && digits < 18)
        ++digits;
    return giftId.left(digits).toLongLong();
}

bool isPlainId(const QString& giftId) {
    static const QRegularExpression plain("^[0-9]{1,18}$");
    return plain.match(giftId).hasMatch();
}

} // namespace

PackStore::PackStore(QString baseFolder)
    : base_(std::move(baseFolder)), mailbox_(std::make_shared<MainThreadMailbox>(this)) {
    QDir().mkpath(base_);
    // Archives of fetches that an earlier run did not finish, and their partial files, go.
    for (const QString& name : QDir(base_).entryList({".pack-*"}, QDir::Files | QDir::Hidden))
        QFile::remove(base_ + '/' + name);
}

PackStore::~PackStore() {
    // Closed first, so that no worker posts to the store while its threads are being moved out.
    mailbox_->close();
    // A running std::jthread destroyed here would block until its worker returned, so the handle
    // is moved to the reaper.
    for (auto& [id, worker] : workers_)
        ThreadReaper::shared().retire(std::move(worker));
}

void PackStore::setGifts(const QList<ZRGiftTypeModel>& gifts) {
    urls_.clear();
    // The first gift of an id wins: with 7 listed twice, the second URL is ignored.
    for (const ZRGiftTypeModel& gift : gifts)
        if (!urls_.contains(gift.giftid))
            urls_.insert(gift.giftid, gift.fileurl);
}

QString PackStore::baseName(const QString& url) {
    const QString last = url.section('/', -1);
    // Cuts at the first dot: "rose.v2.zip" gives "rose". A name with a space or other odd
    // character is replaced by 16 characters of a digest of the whole URL.
    const QString name = last.section('.', 0, 0);
    static const QRegularExpression plain("^[A-Za-z0-9_-]{1,64}$");
    return plain.match(name).hasMatch() ? name : files::digestName(url).left(16);
}

QString PackStore::folderFor(const QString& giftId, const QString& url) const {
    return base_ + '/' + giftId + '_' + baseName(url);
}

QString PackStore::getFileUrlBy_GiftID(const QString& giftId) const {
    return urls_.value(idOf(giftId));
}

QString PackStore::folderOf(const QString& giftId) const {
    const QString url = getFileUrlBy_GiftID(giftId);
    // The lookup reads only leading digits, so "12x" finds the URL of gift 12. It still gets no
    // folder, because the id's text becomes part of the path.
    if (url.isEmpty() || !isPlainId(giftId))
        return {};
    return folderFor(giftId, url);
}

bool PackStore::haveLocalImagesWithGiftID(const QString& giftId) const {
    const QString folder = folderOf(giftId);
    // One frame is enough to look for, since unpack() puts the folder in place only when complete.
    return !folder.isEmpty() && QFileInfo::exists(folder + '/' + frameName(0));
}

qint64 PackStore::getLocalImagesCount(const QString& giftId) const {
    const QString folder = folderOf(giftId);
    if (folder.isEmpty())
        return 0;
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).size();
}

QStringList PackStore::getLocalImagesPathArray_byGiftID(const QString& giftId) const {
    const QString folder = folderOf(giftId);
    QStringList paths;
    const qint64 count = std::min<qint64>(getLocalImagesCount(giftId), kMaxFrames);
    // Paths are built from the index rather than the listing, which keeps them in frame order.
    for (int i = 0; i < count; ++i)
        paths << folder + '/' + frameName(i);
    return paths;
}

void PackStore::downloadZipFile(const QString& url, const QString& giftId) {
    const QUrl address(url);
    if (!isPlainId(giftId) || !address.isValid() || !(address.scheme() == "http" || address.scheme() == "https"))
        return;
    const QString folder = folderFor(giftId, url);
    // The archive's name depends on the gift id alone, so two fetches of one gift at a time would
    // write to the same file.
    if (busy_.contains(giftId) || QFileInfo::exists(folder + '/' + frameName(0)))
        return;
    busy_.insert(giftId);
    // The archive goes under a name of our own, whatever the reply suggests.
    const QString zip = base_ + "/.pack-" + giftId + ".zip";
    BaseDownloadManager::sharedInstance().appendDownloadJobWithID(
        "gift-pack-" + giftId, address, zip, BaseDownloadManager::Kind::GiftPack, this,
        [this, giftId, zip, folder](const QString&, bool succeeded) {
            if (!succeeded) {
                // Without this the gift would stay busy and later requests for it would return at
                // once.
                busy_.remove(giftId);
                QFile::remove(zip);
                return;
            }
            unpackAside(giftId, zip, folder);
        });
}

// The old folder has to go before the worker starts, because unpack() ends in WriteFailed when its
// target exists.
void PackStore::unpackAside(const QString& giftId, const QString& zip, const QString& folder) {
    // A folder without frames, left by an older run, gives way to the new pack.
    if (QFileInfo::exists(folder))
        QDir(folder).removeRecursively();
    const quint64 id = nextWorker_++;
    // The worker uses copies and a shared mailbox that can outlive the store; `this` is used only
    // inside the posted call.
    workers_.emplace(id, std::jthread([mailbox = mailbox_, id, giftId, zip, folder, this](std::stop_token stop) {
                         const pack_archive::Outcome outcome = pack_archive::unpack(zip, folder, {}, stop);
                         // Removed whatever the outcome, so a refused archive does not stay on
                         // disk.
                         QFile::remove(zip);
                         mailbox->post([this, id, giftId, outcome] {
                             // The worker may still be returning from its post, and erasing a live
                             // std::jthread would wait for it; the handle is moved out before the
                             // erase.
                             ThreadReaper::shared().retire(std::move(workers_.at(id)));
                             workers_.erase(id);
                             // Cleared before the signals, so a slot on packFailed can ask for the
                             // download again at once.
                             busy_.remove(giftId);
                             if (outcome == pack_archive::Outcome::Unpacked) {
                                 emit packReady(giftId);
                             } else {
                                 qCWarning(lcPacks)
                                     << "refused the pack of gift" << giftId << static_cast<int>(outcome);
                                 emit packFailed(giftId, outcome);
                             }
                         });
                     }));
}
