/*
 * Loads a theme's description into the model and finds the music, sound and icon files that belong
 * to it. refreshWithName reads the JSON and hands it to applyConfigData, which fills the fields
 * and, when the theme offers several tunes, lets pickMusic replace the single one. The path
 * getters work on those fields at the time of the call, so they are meaningful only after loading.
 * pickMusic also reads and writes a map in the user defaults, keyed by effect name and shared by
 * all models.
 */
#include "creation/effects/ZRVideoEffectModel.h"

#include "creation/effects/ZRVideoKitTool.h"
#include "platform/ZRUserDefaultTool.h"
#include "video_engine/effects/QNTVBDecoder.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

// Turns a missing file into an empty text, which lets the getters below try one place after
// another.
QString existing(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

// Without the defaults store the map is empty, and pickMusic then draws at random.
QVariantMap storedMusicIndices() {
    if (!ZRUserDefaultTool::hasSharedInstance())
        return {};
    return ZRUserDefaultTool::getObjectFor(QString::fromLatin1(ZRVideoEffectModel::kRandomMusicKey)).toMap();
}

void storeMusicIndices(const QVariantMap& indices) {
    if (ZRUserDefaultTool::hasSharedInstance())
        ZRUserDefaultTool::addObject(indices, QString::fromLatin1(ZRVideoEffectModel::kRandomMusicKey));
}

} // namespace

ZRVideoEffectModel ZRVideoEffectModel::buildNoneModel() {
    ZRVideoEffectModel model;
    model.effectDisplayName = QStringLiteral("无");
    model.effectName = QStringLiteral("none");
    model.needVideoLogo = true;
    // Setting the icon directly makes getEffectIconPath return it without searching a theme
    // folder.
    model.effectIconPath_ = ZRVideoKitTool::getFileFromSDKBundle(QStringLiteral("noEffect.png"));
    return model;
}

// For the path "/themes" and the name "retro" the description is "/themes/retro/retro.json". The
// name is set before the data is applied because pickMusic uses it as its key. If the file cannot
// be decoded, the other fields keep their earlier values.
void ZRVideoEffectModel::refreshWithName(const QString& name, const QString& path) {
    effectName = name;
    themePath = path;
    const auto text = QNTVBDecoder::decodeShaderStringAtPath(path + '/' + name + '/' + name + ".json");
    if (text)
        applyConfigData(text->toUtf8());
}

void ZRVideoEffectModel::applyConfigData(const QByteArray& data) {
    // Only null data leaves the model as it is; malformed JSON parses to an empty object and so
    // clears the text fields.
    if (data.isNull())
        return;
    const QJsonObject description = QJsonDocument::fromJson(data).object();
    const auto text = [&](const char* key) {
        const QJsonValue value = description.value(QLatin1String(key));
        return value.isString() ? value.toString() : QString();
    };
    effectDisplayName = text("themeDisplayName");
    mp3Name = text("mp3Name");
    mp3Category = text("mp3Category");
    topic = text("topic");
    extraSound = text("extraSound");
    bgEffectPath = text("bgEffectSound");
    effectPresetName = text("themePresetName");
    photoTimeConfig = description.value(QLatin1String("photoTime")).toObject();
    effectMusicType = static_cast<quint64>(description.value(QLatin1String("musicType")).toInteger());
    videoEffectArray = description.value(QLatin1String("videoEffect")).toArray();
    sthid = text("sthid");
    const QJsonValue choices = description.value(QLatin1String("mp3Array"));
    // Has to follow the reading of "mp3Name" and "mp3Category", since the pick overwrites both.
    if (ZRVideoKitTool::isValidNSArray(choices)) {
        mp3Array = choices.toArray();
        pickMusic();
    }
}

// Takes the index stored for this effect, or draws one when none is stored or it is -1. The list
// must not be empty, because the draw divides by its size.
void ZRVideoEffectModel::pickMusic() {
    QVariantMap indices = storedMusicIndices();
    const qsizetype count = mp3Array.size();
    qint64 index = -1;
    if (indices.contains(effectName))
        index = indices.value(effectName).toLongLong();
    if (index == -1)
        index = static_cast<qint64>(QRandomGenerator::global()->generate() % static_cast<quint32>(count));
    // Any other index out of range means the last tune: with three tunes, 7 and -5 both become 2.
    if (index < 0 || index >= count)
        index = count - 1;
    const QJsonValue chosen = mp3Array.at(index);
    if (!ZRVideoKitTool::isValidNSDictionary(chosen))
        return;
    const QJsonObject music = chosen.toObject();
    // An element maps a tune's name to its category. The keys come sorted, so only the
    // alphabetically first pair would count if there were more.
    mp3Name = music.keys().constFirst();
    mp3Category = music.value(mp3Name).toString();
    // Writing -1 uses up the stored index, so the next load draws at random until a new one is
    // stored.
    indices.insert(effectName, -1);
    storeMusicIndices(indices);
}

QString ZRVideoEffectModel::getFileFromSDKBundle(const QString& name) const {
    if (!userAppointBundleName.isEmpty())
        return ZRVideoKitTool::getFile(name, userAppointBundleName);
    return ZRVideoKitTool::getFileFromSDKBundle(name);
}

// The bundle goes before the theme's folder here, while getSoundPath looks in the theme's folder
// first. The extension is added to the name here, whereas sound names already carry theirs.
QString ZRVideoEffectModel::getEffectMusicPath() const {
    if (mp3Name.isEmpty())
        return {};
    if (QString bundled = existing(getFileFromSDKBundle("mp3/" + mp3Name + ".mp3")); !bundled.isEmpty())
        return bundled;
    return existing(getEffectDirPath() + '/' + mp3Name + ".mp3");
}

QString ZRVideoEffectModel::getSoundPath(const QString& name) const {
    if (name.isEmpty())
        return {};
    if (QString own = existing(getEffectDirPath() + '/' + name); !own.isEmpty())
        return own;
    return existing(getFileFromSDKBundle("mp3/" + name));
}

// A preset icon wins, then the "@2x" picture, then the plain one; the result is empty when none
// exists.
QString ZRVideoEffectModel::getEffectIconPath() const {
    if (!effectIconPath_.isEmpty())
        return effectIconPath_;
    const QString folder = getEffectDirPath();
    if (QString large = existing(folder + "/icon-" + effectName + "@2x.png"); !large.isEmpty())
        return large;
    return existing(folder + "/icon-" + effectName + ".png");
}
