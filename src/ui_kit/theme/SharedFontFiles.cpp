#include "ui_kit/theme/SharedFontFiles.h"

#include <QFile>
#include <QFontDatabase>
#include <QLoggingCategory>

#include <fontconfig/fontconfig.h>
// Needs fontconfig.h first.
#include <fontconfig/fcfreetype.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcFonts, "chengyutai.fonts")

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

/// The files of the configuration that hold faces of the family.
QStringList familyFiles(FcConfig* config, const QString& family) {
    const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FILE, nullptr));
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(config, pattern.get(), objects.get()));
    QStringList files;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // Faces lent from memory carry a name of the font database's own, not a path.
        const QString path = QFile::decodeName(reinterpret_cast<const char*>(file));
        if (path.startsWith('/') && !files.contains(path))
            files << path;
    }
    return files;
}

/// Keeps the files out of the configuration's fonts, built again from the caches it has loaded already, so that the
/// font database finds their faces only where they are lent from memory: were both there, either could be picked for
/// a face, which would open the file by its path once more.
bool leaveOut(FcConfig* config, const QStringList& files) {
    if (files.isEmpty())
        return true;
    QByteArray rules = "<fontconfig><selectfont><rejectfont>";
    for (const QString& file : files)
        rules += "<glob>" + file.toHtmlEscaped().toUtf8() + "</glob>";
    rules += "</rejectfont></selectfont></fontconfig>";
    return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.constData()), FcTrue) &&
           FcConfigBuildFonts(config);
}

/// The system's configuration with its fonts. Reading its files takes some milliseconds, so the one made to lend a
/// family's files is the one made current, not the default one with another beside it.
std::unique_ptr<FcConfig, ConfigDeleter> systemConfiguration() {
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfig());
    if (config && !FcConfigBuildFonts(config.get()))
        config.reset();
    return config;
}

/// The files lent so far, which every configuration made current leaves out.
QStringList& filesLent() {
    static QStringList files;
    return files;
}

/// A file lent to the font database; the mapping lives as long as the process, as the database does.
struct SharedFile {
    std::unique_ptr<QFile> file;
    uchar* bytes = nullptr;
    int id = -1;
};

/// What fontconfig's cache says of the faces of the files lent, by where their bytes lie. Fontconfig checks its
/// cache against the files' folders when it loads it, so these are the patterns that reading the faces would give.
struct CachedFaces {
    const uchar* bytes = nullptr;
    qint64 size = 0;
    std::map<int, std::unique_ptr<FcPattern, PatternDeleter>> byIndex;
};

std::mutex cacheMutex;
std::vector<CachedFaces> cachedFaces;
std::atomic<int> facesFromCache = 0;

bool namesFamily(FcPattern* face, const QByteArray& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (family.compare(reinterpret_cast<const char*>(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

/// The configuration's patterns of the file's faces of the family, by their index in the file.
std::map<int, FcPattern*> familyFacesOf(FcConfig* config, const QString& path, const QString& family) {
    std::map<int, FcPattern*> faces;
    FcFontSet* system = FcConfigGetFonts(config, FcSetSystem);
    const QByteArray name = QFile::encodeName(path);
    const QByteArray familyName = family.toUtf8();
    for (int i = 0; system && i < system->nfont; ++i) {
        FcPattern* face = system->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch &&
            name == reinterpret_cast<const char*>(file) &&
            FcPatternGetInteger(face, FC_INDEX, 0, &index) == FcResultMatch && namesFamily(face, familyName))
            faces[index] = face;
    }
    return faces;
}

quint32 bigEndian32(const uchar* bytes) {
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
}

void putBigEndian32(uchar* bytes, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uchar>(value >> (24 - 8 * i));
}

/// Narrows a font collection to the given faces, in their order, by rewriting its header in the private mapping:
/// the font database lends every face of a collection, and opening each costs FreeType some 0.6 ms. Only the
/// header's page is copied; the faces' tables stay the file's shared pages. A file that is no collection holds one
/// face and stays as it is. Returns false when the header does not hold the faces.
bool narrowCollection(uchar* bytes, qint64 size, const std::vector<int>& faces) {
    constexpr qint64 headerSize = 12; // tag, version, number of faces; then an offset for each face
    if (size < headerSize || std::memcmp(bytes, "ttcf", 4) != 0)
        return faces.size() == 1 && faces.front() == 0;
    const quint32 count = bigEndian32(bytes + 8);
    if (headerSize + 4 * qint64(count) > size)
        return false;
    std::vector<quint32> offsets;
    for (const int index : faces) {
        if (index < 0 || quint32(index) >= count)
            return false;
        offsets.push_back(bigEndian32(bytes + headerSize + 4 * index));
    }
    putBigEndian32(bytes + 8, static_cast<quint32>(offsets.size()));
    for (std::size_t i = 0; i < offsets.size(); ++i)
        putBigEndian32(bytes + headerSize + 4 * i, offsets[i]);
    return true;
}

/// Narrows the mapped file to the family's faces and copies their cached patterns, each under the index it has in
/// the narrowed file.
std::optional<CachedFaces> lendFamilyFaces(FcConfig* config, const QString& family, const SharedFile& entry) {
    const std::map<int, FcPattern*> faces = familyFacesOf(config, entry.file->fileName(), family);
    std::vector<int> indices;
    indices.reserve(faces.size());
    for (const auto& [index, pattern] : faces)
        indices.push_back(index);
    if (indices.empty() || !narrowCollection(entry.bytes, entry.file->size(), indices))
        return std::nullopt;
    CachedFaces cached{entry.bytes, entry.file->size(), {}};
    int lentIndex = 0;
    for (const auto& [index, pattern] : faces) {
        FcPattern* copy = FcPatternDuplicate(pattern);
        FcPatternDel(copy, FC_INDEX);
        FcPatternAddInteger(copy, FC_INDEX, lentIndex);
        cached.byIndex[lentIndex++].reset(copy);
    }
    return cached;
}

/// The cached pattern of a face read from one of the files lent, named as the font database names it; null for any
/// other face.
FcPattern* cachedPattern(FT_Face face, const FcChar8* name, unsigned int index) {
    if (!face || !face->stream)
        return nullptr;
    std::lock_guard lock(cacheMutex);
    for (const CachedFaces& faces : cachedFaces) {
        if (face->stream->base != faces.bytes || static_cast<qint64>(face->stream->size) != faces.size)
            continue;
        const auto found = faces.byIndex.find(static_cast<int>(index));
        if (found == faces.byIndex.end())
            return nullptr;
        FcPattern* pattern = FcPatternDuplicate(found->second.get());
        FcPatternDel(pattern, FC_FILE);
        FcPatternAddString(pattern, FC_FILE, name);
        return pattern;
    }
    return nullptr;
}

std::map<QString, std::vector<SharedFile>>& sharedFamilies() {
    static std::map<QString, std::vector<SharedFile>> families;
    return families;
}

/// Registers the files that the font database does not hold (yet, or any more: it forgets them when the
/// application that it serves ends); returns how many it holds.
int lend(std::vector<SharedFile>& files) {
    int held = 0;
    for (SharedFile& entry : files) {
        if (entry.id < 0 || QFontDatabase::applicationFontFamilies(entry.id).isEmpty())
            // Not copied: every face made from it reads the mapping itself.
            entry.id = QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char*>(entry.bytes), entry.file->size()));
        held += entry.id >= 0;
    }
    return held;
}

} // namespace

// The font database reads every face that it is lent through fontconfig's query of an open face, which works out the
// face's character set and languages, some 2 ms a face of a CJK collection. For the faces of the files lent here the
// answer comes from fontconfig's cache instead; every other face is read as before.
// NOLINTNEXTLINE(misc-misplaced-const): the declaration is fontconfig's, and this definition must match it
extern "C" FcPattern* FcFreeTypeQueryFace(const FT_Face face, const FcChar8* file, unsigned int id, FcBlanks* blanks) {
    if (FcPattern* cached = cachedPattern(face, file, id)) {
        ++facesFromCache;
        return cached;
    }
    using Query = FcPattern* (*)(FT_Face, const FcChar8*, unsigned int, FcBlanks*);
    static const auto query = reinterpret_cast<Query>(dlsym(RTLD_NEXT, "FcFreeTypeQueryFace"));
    return query ? query(face, file, id, blanks) : nullptr;
}

int SharedFontFiles::facesReadFromCache() {
    return facesFromCache;
}

int SharedFontFiles::share(const QString& family) {
    std::vector<SharedFile>& shared = sharedFamilies()[family];
    if (shared.empty()) {
        // Built before the files are left out, so that it names them and holds their faces' cached patterns.
        const std::unique_ptr<FcConfig, ConfigDeleter> config = systemConfiguration();
        if (!config || !leaveOut(config.get(), filesLent())) {
            qCWarning(lcFonts) << "cannot read the font configuration";
            return 0;
        }
        const QStringList files = familyFiles(config.get(), family);
        std::vector<CachedFaces> described;
        for (const QString& path : files) {
            SharedFile entry{std::make_unique<QFile>(path)};
            if (entry.file->open(QIODevice::ReadOnly))
                entry.bytes = entry.file->map(0, entry.file->size(), QFileDevice::MapPrivateOption);
            if (!entry.bytes) {
                qCWarning(lcFonts) << "cannot map" << path << entry.file->errorString();
                shared.clear();
                return 0;
            }
            // The other faces of a collection (other regions' forms, monospaced) hold the same characters and no
            // text names them; they stay out of the font database.
            std::optional<CachedFaces> faces = lendFamilyFaces(config.get(), family, entry);
            if (!faces) {
                qCWarning(lcFonts) << "cannot find the faces of" << family << "in" << path;
                shared.clear();
                return 0;
            }
            described.push_back(std::move(*faces));
            shared.push_back(std::move(entry));
        }
        if (shared.empty())
            return 0;
        {
            std::lock_guard lock(cacheMutex);
            std::move(described.begin(), described.end(), std::back_inserter(cachedFaces));
        }
        // The current configuration holds a reference of its own.
        if (!leaveOut(config.get(), files) || !FcConfigSetCurrent(config.get())) {
            qCWarning(lcFonts) << "cannot set aside the font files of" << family;
            shared.clear();
            return 0;
        }
        if (lend(shared) < static_cast<int>(shared.size())) {
            // The family must not go missing: back to the files as the system has them.
            qCWarning(lcFonts) << "the font database refused a file of" << family;
            if (const std::unique_ptr<FcConfig, ConfigDeleter> system = systemConfiguration();
                system && leaveOut(system.get(), filesLent()))
                FcConfigSetCurrent(system.get());
            for (const SharedFile& entry : shared)
                QFontDatabase::removeApplicationFont(entry.id);
            shared.clear();
            return 0;
        }
        filesLent() << files;
    }
    return lend(shared);
}
