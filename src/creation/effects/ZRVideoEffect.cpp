/*
 * Resolves effect entries by walking their JSON recursively and choosing the treatment of a value
 * by its key. applyEffectByConfig drives the walk: it passes ordinary entries and the built-in
 * ones through getPathForDictionary, which calls itself, getPathForArray and readConfigArray for
 * nested parts, getFileUnderDir for file names and the label texts for labels. The built-in
 * configurations hold bare file names, so they are usable only after that same walk. The options,
 * the asset folder and the label values are read during the walk and have to be set before it
 * starts. The result lives in a member that the next call overwrites.
 */
#include "creation/effects/ZRVideoEffect.h"

#include "creation/effects/ZRVideoKitTool.h"
#include "platform/QNTFilePath.h"
#include "video_engine/effects/QNTVBDecoder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A folder does not count as a file, so an empty name joined to a folder path finds nothing.
bool isFile(const QString& path) {
    return QFileInfo(path).isFile();
}

QJsonObject entry(std::initializer_list<std::pair<QString, QJsonValue>> pairs) {
    QJsonObject object;
    for (const auto& [key, value] : pairs)
        object.insert(key, value);
    return object;
}

QJsonObject picture(const QString& path) {
    return entry({{"picturePath", path}});
}

} // namespace

// The duration and the first clip's path are a snapshot: after clips or play rate change, this has
// to be called again. Twelve seconds of clips at rate 2 give a duration of 6; a rate of 0 leaves
// it at 0 instead of dividing by it. A null editor is accepted and clears both values.
void ZRVideoEffect::refreshEditor(ZRVideoEffectEditor* editor) {
    editor_ = editor;
    clipsDuration_ = 0;
    if (editor && editor->playRate() != 0)
        clipsDuration_ = editor->totalDurationForClips() / editor->playRate();
    // Reads editor_, so it has to come after the assignment above.
    aClipPath_ = getFirstClipPath();
}

QString ZRVideoEffect::getFirstClipPath() const {
    return editor_ && editor_->clipCount() > 0 ? editor_->firstClipPath() : QString();
}

const QJsonArray& ZRVideoEffect::applyEffectByConfig(const QJsonArray& entries, const QString& dir,
                                                     const QStringList& photos) {
    // The old result and the old time jumps go before the check for clips, so an early return
    // gives an empty configuration and not the one of the previous theme. Clearing here also lets
    // the "ClipJump" entries below start from an empty list.
    effectArray_ = QJsonArray();
    if (editor_)
        editor_->clearTimeJumps();
    photos_ = photos;
    if ((!editor_ || editor_->clipCount() == 0) && !discardClips)
        return effectArray_;

    // Pseudo entries only raise a flag, so repeating one adds nothing and its place in the theme
    // does not matter: "logo", X, "tail" comes out as X, tail, logo. The logo flag starts from the
    // option, which puts the logo in even when the theme has no such entry.
    bool logo = needVideoLogo, beauty = false, beauty2 = false, tail = false, shortTail = false;
    for (const auto& value : entries) {
        const QJsonObject filter = value.toObject();
        const QString require = filter.value(QLatin1String("require")).toString();
        if (require == QLatin1String("ClipJump")) {
            // The entry is consumed even without an editor or clips, so it does not reach the
            // configuration.
            if (editor_ && filter.contains(QLatin1String("clips")))
                editor_->arrangeClipJump(filter.value(QLatin1String("clips")).toArray());
        } else if (require == QLatin1String("meibai")) {
            beauty = true;
        } else if (require == QLatin1String("meibai2")) {
            beauty2 = true;
        } else if (require == QLatin1String("tail")) {
            tail = !isNeedBigger;
        } else if (require == QLatin1String("shortTail")) {
            shortTail = !isNeedBigger;
        } else if (require == QLatin1String("logo")) {
            // Without photos such an entry falls through to the last branch and keeps the sources
            // the theme gave it.
            logo = true;
        } else if (require == QLatin1String("multipleStaticSource") && !photos.isEmpty()) {
            effectArray_.append(getPathForDictionary(fillPhotoSlots(filter, photos), dir));
        } else {
            effectArray_.append(getPathForDictionary(filter, dir));
        }
    }
    const auto add = [&](bool wanted, const QJsonObject& builtIn) {
        if (wanted)
            effectArray_.append(getPathForDictionary(builtIn, dir));
    };
    // These come after all of the theme's own entries, and the order of the calls is the order in
    // the result.
    add(beauty, getMeiBaiConfig());
    add(beauty2, getMeiBaiConfigVer2());
    add(tail, getTailConfig());
    add(shortTail, getShortTailConfig());
    add(logo, getLogoConfig());
    return effectArray_;
}

QString ZRVideoEffect::photoFolderPath() const {
    if (!photoFolder.isEmpty())
        return photoFolder;
    if (QNTFilePath::hasSharedInstance())
        return QNTFilePath::sharedInstance().documentsPath() + "/photo";
    return QDir::homePath() + "/Documents/photo";
}

// Writes the photos into "source1", "source2" and so on. Null photos use up no number: a.jpg,
// null, b.jpg fill source1 and source2. Slots beyond the last photo keep the theme's values, and
// photos beyond the theme's slots add new ones.
QJsonObject ZRVideoEffect::fillPhotoSlots(const QJsonObject& filter, const QStringList& photos) const {
    QJsonObject filled = filter;
    const QString folder = photoFolderPath();
    int slot = 1;
    for (const QString& photo : photos) {
        if (photo.isNull())
            continue;
        const QString key = QStringLiteral("source%1").arg(slot++);
        // Starting from the existing source keeps its other members, such as a "preprocess" list,
        // and replaces only the picture.
        QJsonObject source = filled.value(key).toObject();
        // Only the file name of the photo is kept and joined to the photo folder: "/a/b/c.jpg"
        // becomes the folder followed by "/c.jpg".
        source.insert(QStringLiteral("picturePath"), folder + '/' + QFileInfo(photo).fileName());
        filled.insert(key, source);
    }
    return filled;
}

// Works on a copy, so keys that match no rule below pass through unchanged. The rules are tried in
// order and the first match wins: a key such as "sourcePath" is treated as a file name, not as a
// source.
QJsonObject ZRVideoEffect::getPathForDictionary(const QJsonObject& given, const QString& dir) const {
    QJsonObject resolved = given;
    // The loop runs over the given object while the changes go into the copy, so inserting does
    // not disturb the iterators.
    for (auto it = given.begin(); it != given.end(); ++it) {
        const QString& key = it.key();
        const QJsonValue value = it.value();
        const auto resolveSource = [&] {
            if (ZRVideoKitTool::isValidNSDictionary(value))
                resolved.insert(key, getPathForDictionary(value.toObject(), dir));
            else if (ZRVideoKitTool::isValidNSArray(value))
                resolved.insert(key, getPathForArray(value.toArray(), dir));
        };
        if (key.endsWith(QLatin1String("Path"))) {
            // A value that is not text becomes a null name, and that, like a file that is not
            // found, leaves the key in place with an empty text.
            resolved.insert(key, getFileUnderDir(dir, value.toString()));
        } else if (key.startsWith(QLatin1String("source")) || key.endsWith(QLatin1String("programs"))) {
            // Sources and programs: the "...sources" keys all begin with "source" too.
            resolveSource();
        } else if (key == QLatin1String("initial") || key == QLatin1String("middle") ||
                   key == QLatin1String("terminal")) {
            // The stages of a filter group follow the slightly different rules of readConfigArray.
            // A value that is not an array becomes an empty stage.
            resolved.insert(key, readConfigArray(value.toArray(), dir));
        } else if (key.endsWith(QLatin1String("abel"))) {
            // The ending "abel" catches both "label" and "Label"; fills() then narrows it to the
            // known keys, and other labels keep their own text.
            if (ZRVideoKitTool::isValidNSDictionary(value) && ZREffectLabelTexts::fills(key)) {
                // Paths inside the label are resolved before the text is written. When fill()
                // gives nothing, that resolved copy is dropped as well and the label stays exactly
                // as given.
                if (auto filled = labels.fill(key, getPathForDictionary(value.toObject(), dir)))
                    resolved.insert(key, *filled);
            }
        } else if (key == QLatin1String("preprocess")) {
            if (ZRVideoKitTool::isValidNSArray(value))
                resolved.insert(key, getPathForArray(value.toArray(), dir));
        }
    }
    return resolved;
}

// Elements that are not dictionaries are copied as they are, so their number and order do not
// change.
QJsonArray ZRVideoEffect::getPathForArray(const QJsonArray& array, const QString& dir) const {
    QJsonArray resolved;
    for (const auto& element : array)
        resolved.append(ZRVideoKitTool::isValidNSDictionary(element)
                            ? QJsonValue(getPathForDictionary(element.toObject(), dir))
                            : element);
    return resolved;
}

// Differs from getPathForDictionary in several ways: members that are not objects are dropped,
// "Path" may stand anywhere in the key, and a source is resolved only when it is a dictionary.
// Label and "preprocess" keys directly on a member are left alone; they are handled only inside
// its sources. A member may be a group itself, hence the recursion for the three stages.
QJsonArray ZRVideoEffect::readConfigArray(const QJsonArray& members, const QString& dir) const {
    QJsonArray resolved;
    for (const auto& value : members) {
        if (!value.isObject())
            continue;
        const QJsonObject member = value.toObject();
        QJsonObject copy = member;
        for (auto it = member.begin(); it != member.end(); ++it) {
            const QString& key = it.key();
            if (key.contains(QLatin1String("Path")))
                copy.insert(key, getFileUnderDir(dir, it.value().toString()));
            else if (key.startsWith(QLatin1String("source")) && ZRVideoKitTool::isValidNSDictionary(it.value()))
                copy.insert(key, getPathForDictionary(it.value().toObject(), dir));
            else if (key == QLatin1String("initial") || key == QLatin1String("middle") ||
                     key == QLatin1String("terminal"))
                copy.insert(key, readConfigArray(it.value().toArray(), dir));
        }
        resolved.append(copy);
    }
    return resolved;
}

// The places are tried in order and the first hit ends the search. Failure is an empty text, so
// the result can go straight into the JSON as a string.
QString ZRVideoEffect::getFileUnderDir(const QString& dir, const QString& file) const {
    if (file.isNull())
        return QStringLiteral("");
    if (!dir.isNull() && isFile(dir + '/' + file))
        return dir + '/' + file;
    // With an asset folder set, the search ends here whether or not the file exists, and the two
    // steps below are not reached.
    if (!assetFolder.isEmpty())
        return assetFolder + '/' + file;
    QString resources = ZRVideoKitTool::resourceFolder() + '/' + file;
    if (isFile(resources))
        return resources;
    if (isFile(file))
        return file;
    return QStringLiteral("");
}

// The stages are resolved by readConfigArray, and the lookup pictures inside them by
// getPathForDictionary, since they sit under "source1".
QJsonObject ZRVideoEffect::getMeiBaiConfig() const {
    return entry({
        {"require", "filterGroup"},
        {"initial", QJsonArray{entry({{"require", "oneSource"}})}},
        {"middle", QJsonArray{entry({{"require", "gaussianBlur"}, {"blurRadius", "3.0"}}),
                              entry({{"require", "twoSource"}, {"fshPath", "MB.Step.1.Fragment.GLSL"}}),
                              entry({{"require", "twoSource"},
                                     {"fshPath", "MB.Step.2.Fragment.GLSL"},
                                     {"source1", picture("lut1.png")}}),
                              entry({{"require", "threeSource"},
                                     {"fshPath", "MB.Step.3.Fragment.GLSL"},
                                     {"source1", picture("lut2.png")}})}},
        {"terminal",
         QJsonArray{entry(
             {{"require", "twoSource"}, {"fshPath", "MB.Step.4.Fragment.GLSL"}, {"source1", picture("lut3.png")}})}},
        {"additionalInfoForGroup", QJsonArray{"0,1,0", "1,2,0", "2,3,0", "3,4,0", "4,5,0", "0,2,1", "0,4,2"}},
    });
}

QJsonObject ZRVideoEffect::getMeiBaiConfigVer2() const {
    return entry(
        {{"require", "multipleSource"}, {"fshPath", "smooth.GLSL"}, {"source1", entry({{"acvPath", "log.acv"}})}});
}

// Gives an empty object when tails are left out. applyEffectByConfig does not ask for it in that
// case, but direct callers have to expect it.
QJsonObject ZRVideoEffect::getTailConfig() const {
    if (isNeedBigger)
        return {};
    // The key "userNameLabel" makes fill() write this text again when the entry is resolved, so
    // the wording here and there has to stay the same.
    const QJsonObject name = entry({{"text", QStringLiteral("%1 作品").arg(labels.nickName)},
                                    {"fontSize", "16.0"},
                                    {"textLabelFrame", "0, 235, 480, 100"}});
    return entry({
        {"require", "filterGroup"},
        {"start", "-0.8"},
        {"initial", QJsonArray{entry({{"require", "gaussianBlur"},
                                      {"vshPath", "GaussianBlur.Vertex.GLSL"},
                                      {"fshPath", "GaussianBlur.Outro.Fragment.GLSL"}})}},
        {"middle",
         QJsonArray{
             entry({{"require", "twoSource"}, {"fshPath", "DirectorFadein.GLSL"}, {"source1", picture("Tail.png")}})}},
        {"terminal", QJsonArray{entry({{"require", "twoSource"},
                                       {"fshPath", "DirectorFadein.GLSL"},
                                       {"source1", entry({{"userNameLabel", name}})}})}},
    });
}

QJsonObject ZRVideoEffect::getLogoConfig() const {
    return entry({{"require", "twoSource"}, {"fshPath", "Normal.GLSL"}, {"source1", picture("Logo.png")}});
}

// Returns raw entries meant for applyEffectByConfig, which puts photos into the slots and replaces
// the "tail" entry with the built-in one. The pictures "0" to "5" under source1 to source6 are
// placeholder names: with three photos, source4 to source6 still hold "3" to "5".
QJsonArray ZRVideoEffect::getPhotoMVDefaultConfig() {
    QJsonObject slides = entry({{"require", "multipleStaticSource"},
                                {"vshPath", "DefaultVertex.GLSL"},
                                {"fshPath", "DefaultWithoutTransition.GLSL"}});
    for (int slot = 1; slot <= 6; ++slot)
        slides.insert(QStringLiteral("source%1").arg(slot), picture(QString::number(slot - 1)));
    return {slides, entry({{"require", "tail"}})};
}

QJsonArray ZRVideoEffect::getPhotoMVProjectorNew() {
    QJsonObject slides = entry({{"require", "multipleStaticSource"}, {"fshPath", "ProjectorMain.GLSL"}});
    const QJsonArray frame{entry({{"require", "twoSource"},
                                  {"fshPath", "ProjectorPreprocess.GLSL"},
                                  {"source1", picture("projector_frame.jpg")}})};
    // Every slot carries the frame step beside its picture; fillPhotoSlots replaces the picture
    // only, so the step also applies to the user's photos.
    for (int slot = 1; slot <= 6; ++slot)
        slides.insert(QStringLiteral("source%1").arg(slot),
                      entry({{"picturePath", QString::number(slot - 1)}, {"preprocess", frame}}));
    // Stored under the plain key "label", which fills() does not accept, so this fixed text
    // survives the resolving.
    const QJsonObject credit = entry({{"text", "Presented By Orlavine™"},
                                      {"fontSize", "16.0"},
                                      {"textColor", "235, 235, 235, 255"},
                                      {"textBackgroundColor", "0.0, 0.0, 0.0, 255.0"},
                                      {"textLabelFrame", "0, 235, 480, 100"}});
    const QJsonArray outroPreprocess{entry({{"require", "twoSource"},
                                            {"fshPath", "ProjectorOutroPreprocess.GLSL"},
                                            {"source1", entry({{"label", credit}})}})};
    return {slides,
            entry({{"require", "twoSource"},
                   {"fshPath", "ProjectorIntro.GLSL"},
                   {"source1", picture("projector_intro.png")},
                   {"end", "1.4"}}),
            entry({{"require", "gaussianBlur"},
                   {"vshPath", "ProjectorBlurVertex.GLSL"},
                   {"fshPath", "ProjectorBlurFragment.GLSL"}}),
            entry({{"require", "twoSource"},
                   {"fshPath", "ProjectorOutro.GLSL"},
                   {"start", "-2.0"},
                   {"source1", entry({{"picturePath", "projector_outro.png"}, {"preprocess", outroPreprocess}})}})};
}

// Gives Undefined, not a JSON null, for a bad index, so a caller can tell a missing element from a
// null one.
QJsonValue ZRVideoEffect::getValidObjectFromArray(const QJsonArray& array, qsizetype index) {
    if (array.isEmpty() || index < 0 || index >= array.size())
        return QJsonValue::Undefined;
    return array.at(index);
}

// When the decoder gives nothing, the caller gets a null text and no other sign of failure.
QString ZRVideoEffect::decodeAtPath(const QString& path) {
    return QNTVBDecoder::decodeShaderStringAtPath(path).value_or(QString());
}
