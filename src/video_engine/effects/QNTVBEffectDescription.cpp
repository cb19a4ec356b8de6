/*
 * Turns the JSON list of an effect's filters into a Description, filling in defaults and resolving
 * times as it goes. Reader walks the tree: description() calls filter() for each entry, filter()
 * calls sources(), and both go back to description() for the lists nested inside them. The small
 * functions before it convert single values and are lenient, so a malformed value becomes zero,
 * empty or a default instead of stopping the read. Times depend on order: a filter's start, end
 * and loop are settled before its sources, which borrow them.
 */
#include "video_engine/effects/QNTVBEffectDescription.h"

#include <QJsonObject>

#include <cmath>

namespace effect_description {

namespace {

/// Numbers may come as numbers or as texts holding them.
double number(const QJsonValue& value, double fallback = 0) {
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        // A text that is no number gives 0, not the fallback, which serves only missing values,
        // nulls, arrays and objects. So " 0.5 " reads as 0.5, while "end" reads as 0 and has to be
        // recognised by the callers.
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        return ok ? parsed : 0;
    }
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return fallback;
}

bool truth(const QJsonValue& value) {
    if (value.isBool())
        return value.toBool();
    if (value.isString()) {
        // "YES" and "1" count as true; "no" is not a number, so it reads as 0 and gives false, as
        // does a missing value.
        const QString text = value.toString().trimmed().toLower();
        return text == "yes" || text == "true" || number(value) != 0;
    }
    return number(value) != 0;
}

QString text(const QJsonValue& value) {
    return value.isString() ? value.toString() : QString();
}

// Looks only at the last letters of the trimmed text, in lower case, whereas filter() compares the
// whole text with "end".
bool isEnd(const QJsonValue& value) {
    return value.isString() && value.toString().trimmed().endsWith(QLatin1String("end"));
}

QList<double> numbers(const QJsonValue& value) {
    QList<double> parts;
    for (const QString& part : text(value).split(',')) {
        bool ok = false;
        // A piece that is no number becomes 0 and keeps its place, so "255,x,0,255" still has four
        // parts. A value that is not a string yields a list with a single 0, which is why callers
        // test the type or the count.
        parts << part.trimmed().toDouble(&ok);
    }
    return parts;
}

QColor colour(const QJsonValue& value, QColor fallback) {
    const QList<double> parts = numbers(value);
    if (!value.isString() || parts.size() != 4)
        return fallback;
    // All four components, alpha included, are written from 0 to 255: "255,128,0,255" becomes 1,
    // about 0.502, 0 and 1.
    return QColor::fromRgbF(static_cast<float>(parts[0] / 255), static_cast<float>(parts[1] / 255),
                            static_cast<float>(parts[2] / 255), static_cast<float>(parts[3] / 255));
}

QRectF frame(const QJsonValue& value, QRectF fallback) {
    const QList<double> parts = numbers(value);
    if (!value.isString() || parts.size() != 4)
        return fallback;
    // The order is x, y, width, height: "10,20,100,40" is 100 wide and 40 high, with its corner at
    // 10, 20.
    return {parts[0], parts[1], parts[2], parts[3]};
}

/// "{w, h}".
std::optional<QSizeF> size(const QJsonValue& value) {
    // No size and a zero size stay apart: a value that is not a string gives none, while a string
    // without exactly two parts gives 0 x 0.
    if (!value.isString())
        return std::nullopt;
    QString inner = value.toString().trimmed();
    inner.remove('{').remove('}');
    const QStringList parts = inner.split(',');
    if (parts.size() != 2)
        return QSizeF(0, 0);
    return QSizeF(parts[0].trimmed().toDouble(), parts[1].trimmed().toDouble());
}

FilterKind kindOf(const QString& require) {
    static const std::pair<const char*, FilterKind> kinds[] = {
        {"oneSource", FilterKind::OneSource},
        {"twoSource", FilterKind::TwoSource},
        {"threeSource", FilterKind::ThreeSource},
        {"multipleSource", FilterKind::MultipleSource},
        {"multipleStaticSource", FilterKind::MultipleStaticSource},
        {"twoPass", FilterKind::TwoPass},
        {"gaussianBlur", FilterKind::GaussianBlur},
        {"transform", FilterKind::Transform},
        {"multiplePrimitive", FilterKind::MultiplePrimitive},
        {"filterGroup", FilterKind::FilterGroup},
    };
    // Names must match exactly, case included. An unknown one gives None, and the entry is still
    // kept in the list.
    for (const auto& [name, kind] : kinds) {
        if (require == QLatin1String(name))
            return kind;
    }
    return FilterKind::None;
}

bool isEntry(const QJsonValue& value) {
    return value.isObject() && !value.toObject().isEmpty();
}

QStringList textsOf(const QJsonValue& value) {
    QStringList texts;
    for (const auto& element : value.toArray()) {
        // Elements that are not strings are dropped, so later texts move up a place.
        if (element.isString())
            texts << element.toString();
    }
    return texts;
}

/// The filter's sources: "sources" when present, else "source1" to "source128".
std::vector<QJsonObject> sourceObjects(const QJsonObject& filter) {
    std::vector<QJsonObject> objects;
    // The key's presence alone decides: with "sources" there, even as an empty list, the numbered
    // keys are not looked at.
    if (filter.contains(QLatin1String("sources"))) {
        for (const auto& value : filter.value(QLatin1String("sources")).toArray())
            objects.push_back(value.toObject());
        return objects;
    }
    // Counting keeps the order numeric, where sorted keys would put source10 before source2. Gaps
    // are allowed: source1 and source3 alone give two neighbouring objects.
    for (int n = 1; n <= 128; ++n) {
        const QJsonValue value = filter.value(QStringLiteral("source%1").arg(n));
        if (value.isObject())
            objects.push_back(value.toObject());
    }
    return objects;
}

// Starts from LabelEntry's own defaults and mostly overwrites them only with values that parse.
LabelEntry readLabel(const QJsonObject& json) {
    LabelEntry label;
    label.text = text(json.value(QLatin1String("text")));
    if (json.contains(QLatin1String("fontSize")))
        label.fontSize = number(json.value(QLatin1String("fontSize")));
    label.fontPath = text(json.value(QLatin1String("fontPath")));
    label.fontName = text(json.value(QLatin1String("fontName")));
    const QString alignment = text(json.value(QLatin1String("textAlignment")));
    // A missing value or "center" leaves the default alignment; any other unknown word falls
    // through to the right.
    if (alignment == QLatin1String("left"))
        label.alignment = Qt::AlignLeft;
    else if (!alignment.isNull() && alignment != QLatin1String("center"))
        label.alignment = Qt::AlignRight;
    label.textColor = colour(json.value(QLatin1String("textColor")), label.textColor);
    label.textBackgroundColor = colour(json.value(QLatin1String("textBackgroundColor")), label.textBackgroundColor);
    label.backgroundColor = colour(json.value(QLatin1String("backgroundColor")), label.backgroundColor);
    label.backgroundFrame = frame(json.value(QLatin1String("backgroundFrame")), label.backgroundFrame);
    label.textLabelFrame = frame(json.value(QLatin1String("textLabelFrame")), {});
    if (json.contains(QLatin1String("textShadowColor"))) {
        // The invalid QColor is a marker for text without four parts, so that a malformed shadow
        // colour leaves the label's shadow unset.
        const QColor shadow = colour(json.value(QLatin1String("textShadowColor")), QColor());
        if (shadow.isValid())
            label.textShadowColor = shadow;
    }
    const QList<double> offset = numbers(json.value(QLatin1String("textShadowOffset")));
    if (json.value(QLatin1String("textShadowOffset")).isString() && offset.size() == 2)
        label.textShadowOffset = QSizeF(offset[0], offset[1]);
    return label;
}

// Holds nothing but the master duration, and its methods are const, so the nested calls cannot
// disturb one another.
class Reader {
public:
    explicit Reader(double master) : master_(master) {}

    Description description(const QJsonArray& json) const {
        Description result;
        QJsonValue links;
        for (const auto& value : json) {
            if (!isEntry(value))
                continue;
            const QJsonObject entry = value.toObject();
            // Only the last valid entry's links apply.
            links = entry.value(QLatin1String("additionalInfo"));
            result.filters.push_back(filter(entry));
        }
        // If the last valid entry has no "additionalInfo", the list is empty, even when earlier
        // entries had links.
        result.links = textsOf(links);
        return result;
    }

private:
    FilterEntry filter(const QJsonObject& json) const {
        FilterEntry entry;
        entry.kind = kindOf(text(json.value(QLatin1String("require"))));
        const QJsonValue endValue = json.value(QLatin1String("end"));
        entry.end = number(endValue);
        // A missing end, or text that is no number, reads as 0 and so also means the whole
        // duration. Negative times count back from the master: with 10, a start of -3 becomes 7
        // and an end of -2 becomes 8.
        if (entry.end == 0 || (endValue.isString() && endValue.toString() == QLatin1String("end")))
            entry.end = master_;
        entry.start = number(json.value(QLatin1String("start")));
        if (entry.start < 0)
            entry.start += master_;
        if (entry.end < 0)
            entry.end += master_;
        entry.loopStart = number(json.value(QLatin1String("loopStart")));
        entry.loopEnd = number(json.value(QLatin1String("loopEnd")));
        // The sources inherit this 5 when they name no loop end of their own.
        if (entry.loopEnd == 0)
            entry.loopEnd = 5;
        entry.vertexPath = text(json.value(QLatin1String("vshPath")));
        entry.fragmentPath = text(json.value(QLatin1String("fshPath")));
        entry.outputSize = size(json.value(QLatin1String("outputSize")));
        entry.enable4xMSAA = truth(json.value(QLatin1String("enable4xMSAA")));
        // Each end is rounded to a whole 1/44100 before the subtraction, so the length is a
        // difference of two grid points: from 0 to 1.00001 it is 1.
        const double length = std::round(entry.end * 44100) / 44100 - std::round(entry.start * 44100) / 44100;
        // Needs the settled end and loop values above, since sources() copies them into entries
        // that leave theirs out.
        for (const QJsonObject& source : sourceObjects(json))
            sources(source, entry, length);
        for (const auto& program : json.value(QLatin1String("programs")).toArray()) {
            const QJsonObject object = program.toObject();
            if (object.contains(QLatin1String("vshPath")) && object.contains(QLatin1String("fshPath")))
                entry.programs.push_back(
                    {text(object.value(QLatin1String("vshPath"))), text(object.value(QLatin1String("fshPath")))});
        }
        entry.blurRadius = number(json.value(QLatin1String("blurRadius")));
        // The clamp comes before the cast, because converting a negative double to unsigned is
        // undefined. 2.9 gives 2 passes, and -1 gives 0.
        entry.blurPasses =
            static_cast<unsigned>(std::max(0.0, std::trunc(number(json.value(QLatin1String("blurPass"))))));
        entry.instructions = textsOf(json.value(QLatin1String("instructions")));
        const auto part = [&](const char* key, std::vector<FilterEntry>& filters, QStringList& links) {
            const QJsonArray members = json.value(QLatin1String(key)).toArray();
            if (members.isEmpty())
                return;
            // Times in the nested filters are again resolved against the master duration, not
            // against this filter's start and end.
            Description nested = description(members);
            filters = std::move(nested.filters);
            links = nested.links;
        };
        part("initial", entry.initial, entry.initialLinks);
        part("middle", entry.middle, entry.middleLinks);
        part("terminal", entry.terminal, entry.terminalLinks);
        // The links are assigned only if the key is present; a value there that is no list gives
        // an empty list.
        if (json.contains(QLatin1String("additionalInfoForGroup"))) {
            const QJsonValue links = json.value(QLatin1String("additionalInfoForGroup"));
            entry.groupLinks = links.isArray() ? textsOf(links) : QStringList();
        }
        return entry;
    }

    // Adds a source for each recognised key, so one object can yield several. QJsonObject walks
    // its keys in sorted order, not file order: "acvPath" comes before "videoPath".
    void sources(const QJsonObject& json, FilterEntry& filter, double length) const {
        if (json.isEmpty())
            return;
        for (auto it = json.begin(); it != json.end(); ++it) {
            const QString& key = it.key();
            SourceEntry source;
            if (key == QLatin1String("videoPath") || key == QLatin1String("frontVideoPath")) {
                source.kind =
                    key == QLatin1String("videoPath") ? SourceEntry::Kind::Video : SourceEntry::Kind::FrontVideo;
                source.path = text(it.value());
                source.loopStart = number(json.value(QLatin1String("loopStart")));
                source.loopEnd = number(json.value(QLatin1String("loopEnd")));
                // Zero counts as not given, so the filter's loop start is used.
                if (source.loopStart == 0)
                    source.loopStart = filter.loopStart;
                if (source.loopEnd == 0)
                    source.loopEnd = filter.loopEnd;
                source.coverLength = length;
                // A negative start counts back from the filter's end: with an end of 8, -3 becomes
                // 5.
                source.start = number(json.value(QLatin1String("videoStart")));
                if (source.start < 0)
                    source.start += filter.end;
                source.end = number(json.value(QLatin1String("videoEnd")));
                if (source.end == 0)
                    source.end = filter.end;
            } else if (key == QLatin1String("picturePath")) {
                source.kind = SourceEntry::Kind::Picture;
                source.path = text(it.value());
            } else if (key == QLatin1String("acvPath")) {
                source.kind = SourceEntry::Kind::ToneCurve;
                source.path = text(it.value());
            } else if (key == QLatin1String("subMovie") || key == QLatin1String("subMovieClipDuration")) {
                source.kind = SourceEntry::Kind::SubMovie;
                subMovie(json, key, source, length);
                // subMovie() leaves 0 when no end was given.
                if (source.end == 0)
                    source.end = filter.end;
            } else if (key.endsWith(QLatin1String("abel"))) {
                // The suffix lacks its first letter, so "label" and "titleLabel" both match.
                if (!it.value().isObject())
                    continue;
                source.kind = SourceEntry::Kind::Label;
                source.label = readLabel(it.value().toObject());
            } else if (key == QLatin1String("frameSnapshot")) {
                const QStringList parts = text(it.value()).split(',');
                // Needs exactly two parts: "300,600" gives value 300 and scale 600, and any other
                // count adds no source.
                if (parts.size() != 2)
                    continue;
                source.kind = SourceEntry::Kind::FrameSnapshot;
                source.snapshotValue = parts[0].trimmed().toLongLong();
                source.snapshotScale = parts[1].trimmed().toInt();
            } else {
                // Keys such as "videoStart" end up here; the branches above look them up by name.
                continue;
            }
            const QJsonValue preprocess = json.value(QLatin1String("preprocess"));
            // Tone curves take no preprocessing, and the forced-update times are read only along
            // with it.
            if (source.kind != SourceEntry::Kind::ToneCurve && json.contains(QLatin1String("preprocess"))) {
                Description nested = description(preprocess.toArray());
                source.preprocess = std::move(nested.filters);
                source.preprocessLinks = nested.links;
                source.forceUpdateStart = number(json.value(QLatin1String("forceUpdateStart")));
                // Counts back from the filter's length, not from the master: with a length of 6,
                // -2 becomes 4.
                if (source.forceUpdateStart < 0)
                    source.forceUpdateStart += length;
                const QJsonValue forceEnd = json.value(QLatin1String("forceUpdateEnd"));
                source.forceUpdateEnd =
                    forceEnd.isString() && forceEnd.toString() == QLatin1String("end") ? length : number(forceEnd);
                if (source.forceUpdateEnd < 0)
                    source.forceUpdateEnd += length;
            }
            filter.sources.push_back(std::move(source));
        }
    }

    // Later steps override earlier ones: the separate keys first, then the pieces of the combined
    // text, then negative times, and last the word "end" in a separate key.
    static void subMovie(const QJsonObject& json, const QString& key, SourceEntry& source, double length) {
        source.clipStart = number(json.value(QLatin1String("subMovieClipStart")));
        source.clipDuration = number(json.value(QLatin1String("subMovieClipDuration")));
        source.start = number(json.value(QLatin1String("subMovieStart")));
        source.end = number(json.value(QLatin1String("subMovieEnd")));
        if (key == QLatin1String("subMovie")) {
            const QStringList parts = text(json.value(key)).split(',');
            const auto part = [&](int index, double& value, bool mayBeEnd) {
                // Absent pieces keep the value of the separate key. With a length of 6, "1, end,
                // -2" gives clip start 1, duration 6 and start -2, which the loop below turns into
                // 4, and the end is left as it was.
                if (index >= parts.size())
                    return;
                const QString piece = parts[index].trimmed();
                value = mayBeEnd && piece.endsWith(QLatin1String("end")) ? length : piece.toDouble();
            };
            part(0, source.clipStart, false);
            part(1, source.clipDuration, true);
            part(2, source.start, false);
            part(3, source.end, true);
        }
        for (double* value : {&source.clipStart, &source.clipDuration, &source.start, &source.end}) {
            if (*value < 0)
                *value += length;
        }
        // number() has read "end" as 0 by now, so the two keys are looked at again.
        if (isEnd(json.value(QLatin1String("subMovieEnd"))))
            source.end = length;
        if (isEnd(json.value(QLatin1String("subMovieClipDuration"))))
            source.clipDuration = length;
    }

    // The duration that filters at every nesting level measure against, in the unit of the JSON's
    // times.
    double master_;
};

} // namespace

// Each call makes its own Reader, so nothing carries over between effects. An empty array gives a
// Description without filters or links.
Description read(const QJsonArray& json, double masterDuration) {
    return Reader(masterDuration).description(json);
}

} // namespace effect_description
