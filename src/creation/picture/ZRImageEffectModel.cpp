/*
 * Loads an effect's JSON and turns the file names in its filter entries into full paths.
 * refreshWithName sets the folders first, because the configuration's own location is built from
 * them, and applyConfigData then stores the entries untouched. Resolving waits for
 * buildEffectConfig, which works on copies, so it can be repeated. The dictionary, array and group
 * walkers call one another to follow nesting, and the file names they meet go through
 * getFileUnderDir.
 */
#include "creation/picture/ZRImageEffectModel.h"

#include "creation/effects/ZRVideoKitTool.h"
#include "video_engine/effects/QNTVBDecoder.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace {

bool isGroupList(const QString& key) {
    return key == QLatin1String("initial") || key == QLatin1String("middle") || key == QLatin1String("terminal");
}

bool isFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// The icon is set outright, since themePath is empty here and effectIconPath would otherwise look
// under "/none/". hasImageEffectArray stays false, so buildEffectConfig yields nothing and the
// engine loads the picture without a configuration.
ZRImageEffectModel ZRImageEffectModel::buildNoneModel() {
    ZRImageEffectModel none;
    none.effectDisplayName = QStringLiteral("无");
    none.effectName = QStringLiteral("none");
    none.setEffectIconPath(getFileFromSDKBundle(QStringLiteral("noEffect.png")));
    return none;
}

QString ZRImageEffectModel::getFileFromSDKBundle(const QString& name) {
    return ZRVideoKitTool::getFileFromSDKBundle(name);
}

void ZRImageEffectModel::refreshWithName(const QString& name, const QString& path) {
    effectName = name;
    themePath = path;
    assetFolder = getFileFromSDKBundle(QStringLiteral("SharedAsset"));
    // With theme folder "/t" and name "Glow" this reads "/t/Glow/Glow.json". When no text comes
    // back, the fields parsed earlier stay as they are.
    const auto text = QNTVBDecoder::decodeShaderStringAtPath(QStringLiteral("%1/%2/%2.json").arg(themePath, name));
    if (text)
        applyConfigData(text->toUtf8());
}

void ZRImageEffectModel::applyConfigData(const QByteArray& data) {
    if (data.isNull())
        return;
    const QJsonObject config = QJsonDocument::fromJson(data).object();
    effectDisplayName = config.value("themeDisplayName").toString();
    topic = config.value("topic").toString();
    // Kept apart from the list because toArray() gives an empty array both for an empty list and
    // for a missing one.
    hasImageEffectArray = config.value("videoEffect").isArray();
    imageEffectArray = config.value("videoEffect").toArray();
}

QString ZRImageEffectModel::effectIconPath() const {
    if (!effectIconPath_.isEmpty())
        return effectIconPath_;
    for (const char* format : {"%1/%2/icon-%2@2x.png", "%1/%2/icon-%2.png"})
        if (QString path = QString::fromLatin1(format).arg(themePath, effectName); isFile(path))
            return path;
    return {};
}

std::optional<QJsonObject> ZRImageEffectModel::buildEffectConfig() const {
    // An empty list is a configuration of no filters; no list is none at all.
    if (!hasImageEffectArray)
        return std::nullopt;
    QJsonArray resolved;
    const QString dir = themePath + '/' + effectName;
    // An entry that is not an object becomes an empty object, so the filters keep their positions.
    for (const auto& entry : imageEffectArray)
        resolved.append(getPathForDictionary(entry.toObject(), dir));
    return QJsonObject{{"filterInfo", resolved}};
}

QJsonObject ZRImageEffectModel::getPathForDictionary(const QJsonObject& entry, const QString& dir) const {
    // Changes go into this copy while the loop walks the original, whose iterators stay valid.
    QJsonObject resolved = entry;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const QString& key = it.key();
        const QJsonValue value = it.value();
        // Tested before "source", so a key such as "sourcePath" is taken as a file name and not as
        // a nested source. A value that is not text resolves to the empty text.
        if (key.endsWith(QLatin1String("Path"))) {
            resolved.insert(key, getFileUnderDir(dir, value.toString()));
        } else if (key.startsWith(QLatin1String("source"))) {
            if (ZRVideoKitTool::isValidNSDictionary(value))
                resolved.insert(key, getPathForDictionary(value.toObject(), dir));
            else if (ZRVideoKitTool::isValidNSArray(value))
                resolved.insert(key, getPathForArray(value.toArray(), dir));
        } else if (isGroupList(key)) {
            // Anything but an array under a group key is replaced by an empty list.
            resolved.insert(key, readConfigArray(value.toArray(), dir));
        }
    }
    return resolved;
}

QJsonArray ZRImageEffectModel::getPathForArray(const QJsonArray& array, const QString& dir) const {
    QJsonArray resolved = array;
    for (qsizetype i = 0; i < array.size(); ++i)
        if (ZRVideoKitTool::isValidNSDictionary(array.at(i)))
            resolved.replace(i, getPathForDictionary(array.at(i).toObject(), dir));
    return resolved;
}

QJsonArray ZRImageEffectModel::readConfigArray(const QJsonArray& members, const QString& dir) const {
    QJsonArray resolved;
    for (const auto& value : members) {
        const QJsonObject member = value.toObject();
        QJsonObject copy = member;
        for (auto it = member.begin(); it != member.end(); ++it) {
            const QString& key = it.key();
            if (key.contains(QLatin1String("Path")))
                copy.insert(key, getFileUnderDir(dir, it.value().toString()));
            else if (key.startsWith(QLatin1String("source")) && ZRVideoKitTool::isValidNSDictionary(it.value()))
                copy.insert(key, getPathForDictionary(it.value().toObject(), dir));
            else if (isGroupList(key))
                copy.insert(key, readConfigArray(it.value().toArray(), dir));
        }
        resolved.append(copy);
    }
    return resolved;
}

QString ZRImageEffectModel::getFileUnderDir(const QString& dir, const QString& file) const {
    // Without this check an empty name would join to the asset folder itself and pass for a file
    // path.
    if (file.isEmpty())
        return QStringLiteral("");
    if (isFile(dir + '/' + file))
        return dir + '/' + file;
    if (!assetFolder.isEmpty())
        return assetFolder + '/' + file;
    if (QString resources = ZRVideoKitTool::resourceFolder() + '/' + file; isFile(resources))
        return resources;
    return isFile(file) ? file : QStringLiteral("");
}
