#include "ui_kit/theme/SharedFontFiles.h"

#include <QFile>
#include <QFontDatabase>
#include <QLoggingCategory>

#include <fontconfig/fontconfig.h>
// Needs fontconfig.h first.
#include <fontconfig/fcfreetype.h>

#include <dlfcn.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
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
    const uchar* bytes = nullptr;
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

/// Copies the configuration's patterns of the file's faces.
CachedFaces cachedFacesOf(FcConfig* config, const QString& path, const uchar* bytes, qint64 size) {
    CachedFaces faces{bytes, size, {}};
    FcFontSet* system = FcConfigGetFonts(config, FcSetSystem);
    const QByteArray name = QFile::encodeName(path);
    for (int i = 0; system && i < system->nfont; ++i) {
        FcPattern* face = system->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch &&
            name == reinterpret_cast<const char*>(file) &&
            FcPatternGetInteger(face, FC_INDEX, 0, &index) == FcResultMatch)
            faces.byIndex[index].reset(FcPatternDuplicate(face));
    }
    return faces;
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
        for (const QString& path : files) {
            SharedFile entry{std::make_unique<QFile>(path)};
            if (entry.file->open(QIODevice::ReadOnly))
                entry.bytes = entry.file->map(0, entry.file->size());
            if (!entry.bytes) {
                qCWarning(lcFonts) << "cannot map" << path << entry.file->errorString();
                return 0;
            }
            shared.push_back(std::move(entry));
        }
        if (shared.empty())
            return 0;
        {
            std::lock_guard lock(cacheMutex);
            for (const SharedFile& entry : shared)
                cachedFaces.push_back(
                    cachedFacesOf(config.get(), entry.file->fileName(), entry.bytes, entry.file->size()));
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
