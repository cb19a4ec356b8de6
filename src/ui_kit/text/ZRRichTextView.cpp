/*
 * Cuts a text into runs with one regular expression and writes them as escaped markup, where a
 * topic's link carries the run's position in the list. A setter that changes something calls
 * rebuild, which refreshes the runs and the markup together; a link from the view is then looked
 * up in those same runs and sent on as signals. The face names come from a property list that is
 * read once, at first use, and shared by all instances. Heights are measured on the shown text,
 * without the markup.
 */
#include "ui_kit/text/ZRRichTextView.h"

#include "ui_kit/text/PropertyList.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

namespace {

struct Face {
    QString simplified; ///< the token that goes into a message, "[微笑]"
    QString traditional;
    QString picture; ///< what is drawn in its place
};

/// The faces that "[name]" tokens stand for, in keyboard order, from the one list that the face and emoji
/// keyboards read too.
const QList<Face>& faceList() {
    static const QList<Face> list = [] {
        QList<Face> faces;
        for (const QVariant& entry : property_list::read(QString::fromLatin1(ZRRichTextView::kFaceListFile))
                                         .toMap()
                                         .value(QStringLiteral("emoticons"))
                                         .toList()) {
            const QVariantMap face = entry.toMap();
            const QString simplified = face.value(QStringLiteral("chs")).toString();
            const QString picture = face.value(QStringLiteral("glyph")).toString();
            // A token without a picture would vanish from the drawn text, so such an entry is left
            // out.
            if (simplified.isEmpty() || picture.isEmpty())
                continue;
            const QString traditional = face.value(QStringLiteral("cht")).toString();
            faces.append({simplified, traditional.isEmpty() ? simplified : traditional, picture});
        }
        return faces;
    }();
    return list;
}

// Looks up either writing of a name. Where a face has no traditional one, both inserts use the
// same key and the second changes nothing.
const QHash<QString, QString>& faces() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> faces;
        for (const Face& face : faceList()) {
            faces.insert(face.simplified, face.picture);
            faces.insert(face.traditional, face.picture);
        }
        return faces;
    }();
    return table;
}

// The alternatives start with different characters, so their order does not matter. Han characters
// are listed beside \w, which by default covers only ASCII letters, digits and the underscore. CJK
// punctuation and full-width forms end an address, so a "，" after one is left to the text.
const QRegularExpression& runPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<face>\[[A-Za-z0-9\x{4e00}-\x{9fa5}]+\])|)"
                       R"((?<link>https?://[^\s<>"'\x{3000}-\x{303f}\x{ff00}-\x{ffef}]+)|)"
                       R"((?<topic>#[^#\s]{1,40}#)|)"
                       R"((?<mention>@[\w\x{4e00}-\x{9fa5}-]{1,30}))"));
    return pattern;
}

// Escaping must come first, or the angle brackets of the inserted line breaks would be escaped as
// well.
QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

} // namespace

QList<ZRRichTextRun> ZRRichTextView::parse(const QString& text) {
    QList<ZRRichTextRun> runs;
    // Text that touches text is joined to it: in "a[x]b", with [x] unknown, three parts become one
    // run. Empty parts are dropped, so they use up no run number.
    const auto addText = [&runs](const QString& part) {
        if (part.isEmpty())
            return;
        if (!runs.isEmpty() && runs.last().kind == ZRRichTextRun::Kind::Text) {
            runs.last().originalText += part;
            runs.last().shownText += part;
        } else {
            runs.append({ZRRichTextRun::Kind::Text, part, part});
        }
    };
    qsizetype at = 0;
    for (auto matches = runPattern().globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        addText(text.mid(at, match.capturedStart() - at));
        at = match.capturedEnd();
        const QString token = match.captured();
        if (!match.captured(u"face").isEmpty()) {
            const auto face = faces().constFind(token);
            if (face == faces().cend())
                addText(token); // an unknown name stays as written
            else
                runs.append({ZRRichTextRun::Kind::Emoji, token, *face});
        } else if (!match.captured(u"link").isEmpty()) {
            runs.append({ZRRichTextRun::Kind::Link, token, token});
        } else if (!match.captured(u"topic").isEmpty()) {
            runs.append({ZRRichTextRun::Kind::Topic, token, token});
        } else {
            runs.append({ZRRichTextRun::Kind::Mention, token, token});
        }
    }
    addText(text.mid(at));
    return runs;
}

QStringList ZRRichTextView::faceNames() {
    QStringList names;
    for (const Face& face : faceList())
        names << face.simplified;
    return names;
}

QString ZRRichTextView::facePicture(const QString& name) {
    return faces().value(name);
}

QString ZRRichTextView::shownText(const QString& text) {
    QString shown;
    for (const ZRRichTextRun& run : parse(text))
        shown += run.shownText;
    return shown;
}

int ZRRichTextView::getRichTextViewHeightWithText(const QString& text, double viewWidth, const QFont& font) {
    // pixelSize is -1 for a font set in points; the point size then serves as the limit.
    const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    if (text.isEmpty() || viewWidth <= size)
        return 0;
    const QFontMetricsF metrics(font);
    double height = 0;
    // An empty paragraph still yields one line, so blank lines add to the height.
    for (const QString& paragraph : shownText(text).split(u'\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where this line ends, and the next createLine starts from there,
            // so it is set before the loop goes on.
            line.setLineWidth(viewWidth);
            height += metrics.ascent() + metrics.descent() + 4;
        }
        layout.endLayout();
    }
    return static_cast<int>(std::ceil(height));
}

void ZRRichTextView::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    rebuild();
}

void ZRRichTextView::setTextColor(const QColor& colour) {
    if (colour == textColor_)
        return;
    textColor_ = colour;
    // The styled text does not carry this colour; rebuild is called for its textChanged, which is
    // textColor's notifier too.
    rebuild();
}

void ZRRichTextView::setHighlightColor(const QColor& colour) {
    if (colour == highlightColor_)
        return;
    highlightColor_ = colour;
    rebuild();
}

void ZRRichTextView::pressLink(const QString& link) {
    if (const auto run = runOf(runs_, link))
        emit touchBeginRun(*run);
}

void ZRRichTextView::activateLink(const QString& link) {
    // A copy: a receiver may change the text, and with it the runs.
    const auto run = runOf(runs_, link);
    if (!run)
        return;
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the run may go while its signals are delivered
    const ZRRichTextRun touched = *run;
    emit touchEndRun(touched);
    if (touched.kind == ZRRichTextRun::Kind::Topic)
        emit touchTopicEndRun(touched);
}

QString ZRRichTextView::styledTextOf(const QList<ZRRichTextRun>& runs, const QColor& highlightColor) {
    const QString highlight = highlightColor.name();
    QString styled;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const ZRRichTextRun& run = runs.at(i);
        switch (run.kind) {
        case ZRRichTextRun::Kind::Text:
        case ZRRichTextRun::Kind::Emoji:
            styled += escaped(run.shownText);
            break;
        case ZRRichTextRun::Kind::Topic:
            // The number is put in first and the user's text last, so a "%1" in a topic is not
            // taken for a placeholder.
            styled += QStringLiteral("<a href=\"run:%1\">%2</a>").arg(i).arg(escaped(run.shownText));
            break;
        case ZRRichTextRun::Kind::Mention:
        case ZRRichTextRun::Kind::Link:
            styled += QStringLiteral("<font color=\"%1\">%2</font>").arg(highlight, escaped(run.shownText));
            break;
        }
    }
    return styled;
}

std::optional<ZRRichTextRun> ZRRichTextView::runOf(const QList<ZRRichTextRun>& runs, const QString& link) {
    bool ok = false;
    // ok is true only for the prefix followed by a whole number. "run:-1" passes that and is
    // stopped by the sign check, "run:9" of four runs by the size check.
    const int index = link.startsWith(u"run:") ? link.mid(4).toInt(&ok) : -1;
    if (!ok || index < 0 || index >= runs.size())
        return std::nullopt;
    return runs.at(index);
}

void ZRRichTextView::rebuild() {
    // The markup is made from the new runs, and the signal comes last so that receivers read both
    // in step.
    runs_ = parse(text_);
    styled_ = styledTextOf(runs_, highlightColor_);
    emit textChanged();
}
