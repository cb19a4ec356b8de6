#pragma once

#include "api/GiftRecords.h"
#include "gifts/packs/PackArchive.h"
#include "platform/Service.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <map>
#include <memory>
#include <thread>

class MainThreadMailbox;

/// The gifts' animation packs in the caches folder: a zip of numbered PNG frames per gift, fetched once, unpacked
/// into a folder named after the gift id and the zip's base name, and answered by gift id.
class PackStore : public QObject, public Service<PackStore> {
    Q_OBJECT

public:
    /// Frames beyond this many are never played.
    static constexpr int kMaxFrames = 100;

    explicit PackStore(QString baseFolder);
    ~PackStore() override;

    /// The room catalogue's gifts on sale, which answer the lookups by gift id.
    void setGifts(const QList<ZRGiftTypeModel>& gifts);

    /// Fetches and unpacks the pack unless it is present or on its way.
    void downloadZipFile(const QString& url, const QString& giftId);
    /// A pack with its first frame is present; a folder without frames is not.
    bool haveLocalImagesWithGiftID(const QString& giftId) const;
    qint64 getLocalImagesCount(const QString& giftId) const;
    /// "00.png" upwards, as many as the folder holds, at most 100.
    QStringList getLocalImagesPathArray_byGiftID(const QString& giftId) const;
    QString getFileUrlBy_GiftID(const QString& giftId) const;

    /// The folder of a gift's pack: "<gift id>_<zip base name>" below the base folder.
    QString folderFor(const QString& giftId, const QString& url) const;
    /// The zip's base name: the last path piece up to its first "."; a digest of the address when that piece
    /// holds anything but letters, digits, "-" and "_".
    static QString baseName(const QString& url);
    static QString frameName(int index) { return QStringLiteral("%1.png").arg(index, 2, 10, QChar('0')); }

    bool isBusy(const QString& giftId) const { return busy_.contains(giftId); }

signals:
    /// A pack was unpacked and is present now.
    void packReady(const QString& giftId);
    /// A fetched pack could not be installed.
    void packFailed(const QString& giftId, pack_archive::Outcome outcome);

private:
    QString folderOf(const QString& giftId) const;
    void unpackAside(const QString& giftId, const QString& zip, const QString& folder);

    const QString base_;
    QHash<qint64, QString> urls_;
    QSet<QString> busy_;
    std::shared_ptr<MainThreadMailbox> mailbox_;
    std::map<quint64, std::jthread> workers_;
    quint64 nextWorker_ = 0;
};
