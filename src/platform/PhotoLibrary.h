#pragma once

#include "platform/Permissions.h"
#include "platform/QNTFilePath.h"
#include "platform/Service.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>

/// The phone's photo library: the pictures of one folder and of the folders one level below it, each with its date
/// (the file's), newest first, and the six smart albums a phone keeps of them. The application writes into a folder
/// of its own there. Reading and writing need the photos access, which the user grants or refuses once.
///
/// What puts a picture into a smart album: bursts are named "…_BURST…", selfies "…_SELFIE…" (the front camera's
/// shots, as `save` names them), screenshots "Screenshot…" or "截屏…"; panoramas are at least twice as wide as
/// high; favourites are listed by the library itself.
class PhotoLibrary : public Service<PhotoLibrary> {
public:
    /// The smart albums, numbered as a phone numbers their kinds, in the order they are listed.
    enum class Album {
        AllPhotos = 209,
        Bursts = 207,
        Panoramas = 201,
        Favorites = 203,
        Selfies = 210,
        Screenshots = 211
    };
    static constexpr std::array kAlbums{Album::AllPhotos, Album::Bursts,  Album::Panoramas,
                                        Album::Favorites, Album::Selfies, Album::Screenshots};
    enum class Kind { Photo, Selfie, Screenshot };

    struct Asset {
        QString path;
        QDateTime created;
        bool operator==(const Asset&) const = default;
    };
    struct AlbumContent {
        Album album;
        QString title;
        QList<Asset> assets;
    };

    static constexpr auto kOwnFolder = QNTFilePath::kOwnAlbum;

    PhotoLibrary(QString root, Permissions& permissions);

    QString root() const { return root_; }
    /// Where `save` writes.
    QString ownFolder() const { return root_ + '/' + kOwnFolder; }

    Permissions::Status authorizationStatus() const { return permissions_.status(Permissions::Kind::Photos); }
    /// Asks the user once; later calls answer what was answered. The answer comes from the event loop.
    void requestAuthorization(QObject* context, std::function<void(bool granted)> answer);

    /// Every picture, newest first (ties by name); nothing without access.
    QList<Asset> fetchAssets() const;
    /// The smart albums that hold at least one picture, in the order of `kAlbums`. Reads every picture's header.
    QList<AlbumContent> smartAlbums() const;
    /// What `smartAlbums` sorts, read quickly: every picture and the favourites' paths.
    struct Catalogue {
        QList<Asset> assets;
        QSet<QString> favourites;
    };
    Catalogue catalogue() const { return {fetchAssets(), favorites()}; }
    /// Sorts a catalogue into the smart albums. It touches no library, so it may run on any thread; it reads the
    /// pictures' headers (for the panoramas), so it should run off the main one.
    static QList<AlbumContent> sortIntoAlbums(const Catalogue& catalogue);
    static QString titleOf(Album album);

    bool isFavorite(const QString& path) const;
    void setFavorite(const QString& path, bool favorite);

    /// Writes the picture into the application's folder, named and dated by `when`, aside and renamed; nothing
    /// without access or when it cannot be written. JPEG at `quality` (0 to 100), or PNG for a screenshot.
    std::optional<QString> save(const QImage& image, Kind kind, const QDateTime& when, int quality = 92);

private:
    QString favoritesFile() const { return root_ + "/.favourites"; }
    QSet<QString> favorites() const;

    const QString root_;
    Permissions& permissions_;
    int saved_ = 0;
};
