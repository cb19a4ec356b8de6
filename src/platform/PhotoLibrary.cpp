/*
 * Lists, sorts and saves the pictures under one root folder without an index of its own: names,
 * file dates and image headers are read from disk on demand. `fetchAssets` gathers the pictures,
 * `catalogue` pairs them with the favourites' paths, and `sortIntoAlbums` runs `isIn` over that
 * pair. `save` feeds the same path, since the name and modification time it gives a file are what
 * the next listing goes by. Listing and saving both need the Photos status to be Granted.
 */
#include "platform/PhotoLibrary.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace {

const QStringList kPictures{"*.jpg", "*.jpeg", "*.png"};

bool isIn(PhotoLibrary::Album album, const QString& path, const QSet<QString>& favorites) {
    const QString name = QFileInfo(path).fileName();
    switch (album) {
    case PhotoLibrary::Album::AllPhotos:
        return true;
    case PhotoLibrary::Album::Bursts:
        return name.contains("_BURST", Qt::CaseInsensitive);
    case PhotoLibrary::Album::Selfies:
        return name.contains("_SELFIE", Qt::CaseInsensitive);
    case PhotoLibrary::Album::Screenshots:
        return name.startsWith("Screenshot", Qt::CaseInsensitive) || name.startsWith(u"截屏");
    case PhotoLibrary::Album::Favorites:
        return favorites.contains(path);
    case PhotoLibrary::Album::Panoramas: {
        // The header alone says the size.
        const QSize size = QImageReader(path).size();
        // An unreadable file gives an invalid size of -1 by -1, and -1 >= -2 would pass the width
        // test, so the height must be checked too. 4000 x 2000 counts as a panorama, 4000 x 3000
        // does not.
        return size.height() > 0 && size.width() >= 2 * size.height();
    }
    }
    return false;
}

} // namespace

PhotoLibrary::PhotoLibrary(QString root, Permissions& permissions)
    : root_(std::move(root)), permissions_(permissions) {}

void PhotoLibrary::requestAuthorization(QObject* context, std::function<void(bool)> answer) {
    permissions_.request(Permissions::Kind::Photos, context, std::move(answer));
}

QList<PhotoLibrary::Asset> PhotoLibrary::fetchAssets() const {
    if (authorizationStatus() != Permissions::Status::Granted)
        return {};
    QFileInfoList files = QDir(root_).entryInfoList(kPictures, QDir::Files);
    // Goes one level down and no further, which takes in the folder `save` writes to. Without
    // NoDotAndDotDot the root would be listed twice and its parent's pictures would come in.
    for (const QFileInfo& folder : QDir(root_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        files += QDir(folder.absoluteFilePath()).entryInfoList(kPictures, QDir::Files);
    QList<Asset> assets;
    assets.reserve(files.size());
    for (const QFileInfo& file : files)
        assets.push_back({file.absoluteFilePath(), file.lastModified()});
    std::sort(assets.begin(), assets.end(), [](const Asset& a, const Asset& b) {
        // The path settles equal dates, so the order stays the same from call to call: b.jpg comes
        // before a.jpg.
        return a.created != b.created ? a.created > b.created : a.path > b.path;
    });
    return assets;
}

QList<PhotoLibrary::AlbumContent> PhotoLibrary::smartAlbums() const {
    return sortIntoAlbums(catalogue());
}

QList<PhotoLibrary::AlbumContent> PhotoLibrary::sortIntoAlbums(const Catalogue& catalogue) {
    QList<AlbumContent> albums;
    for (const Album album : kAlbums) {
        AlbumContent content{album, titleOf(album), {}};
        // One picture may land in several albums: a favourite selfie is in AllPhotos, Favorites
        // and Selfies. Each album keeps the catalogue's order.
        for (const Asset& asset : catalogue.assets)
            if (isIn(album, asset.path, catalogue.favourites))
                content.assets.push_back(asset);
        if (!content.assets.isEmpty())
            albums.push_back(std::move(content));
    }
    return albums;
}

QString PhotoLibrary::titleOf(Album album) {
    switch (album) {
    case Album::AllPhotos:
        return QStringLiteral("所有照片");
    case Album::Bursts:
        return QStringLiteral("连拍快照");
    case Album::Panoramas:
        return QStringLiteral("全景照片");
    case Album::Favorites:
        return QStringLiteral("个人收藏");
    case Album::Selfies:
        return QStringLiteral("自拍");
    case Album::Screenshots:
        return QStringLiteral("屏幕快照");
    }
    return {};
}

QSet<QString> PhotoLibrary::favorites() const {
    QSet<QString> paths;
    // Lines are relative to the root and become absolute here, the form `fetchAssets` gives paths
    // in, so that `isIn` can compare them. No file means no favourites.
    if (const auto content = files::read(favoritesFile()))
        for (const QString& line : QString::fromUtf8(*content).split('\n', Qt::SkipEmptyParts))
            paths.insert(QDir(root_).absoluteFilePath(line));
    return paths;
}

bool PhotoLibrary::isFavorite(const QString& path) const {
    return favorites().contains(QFileInfo(path).absoluteFilePath());
}

void PhotoLibrary::setFavorite(const QString& path, bool favorite) {
    QSet<QString> paths = favorites();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (favorite == paths.contains(absolute))
        return;
    if (favorite)
        paths.insert(absolute);
    else
        paths.remove(absolute);
    QStringList lines;
    for (const QString& kept : paths)
        lines << QDir(root_).relativeFilePath(kept);
    // A QSet has no fixed order; sorting makes the same favourites give the same file.
    lines.sort();
    // A failed write is logged by the writer; the old list stays.
    [[maybe_unused]] const bool written = files::write(favoritesFile(), lines.join('\n').toUtf8());
}

std::optional<QString> PhotoLibrary::save(const QImage& image, Kind kind, const QDateTime& when, int quality) {
    if (image.isNull() || authorizationStatus() != Permissions::Status::Granted)
        return std::nullopt;
    const QString stamp = when.toString("yyyyMMdd_HHmmsszzz");
    // A counter keeps two saves within one millisecond apart.
    const QString serial = QString::number(++saved_);
    QString path;
    switch (kind) {
    case Kind::Photo:
        path = ownFolder() + "/IMG_" + stamp + "_" + serial + ".jpg";
        break;
    case Kind::Selfie:
        path = ownFolder() + "/IMG_" + stamp + "_" + serial + "_SELFIE.jpg";
        break;
    case Kind::Screenshot:
        path = ownFolder() + "/Screenshot_" + stamp + "_" + serial + ".png";
        break;
    }
    const bool png = kind == Kind::Screenshot;
    // JPEG has no alpha channel, so the image is brought to an opaque format first. For PNG, -1
    // leaves the quality setting at Qt's default.
    if (!files::writeImage(path, png ? image : image.convertToFormat(QImage::Format_RGB32), png ? "PNG" : "JPG",
                           png ? -1 : quality))
        return std::nullopt;
    // The library's date is the file's: the shot's time, not the disk's.
    QFile file(path);
    // ReadWrite opens the file without emptying it, as WriteOnly would. If it cannot be opened,
    // the picture still counts as saved.
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(when, QFileDevice::FileModificationTime);
    return path;
}
