#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QQmlEngine>

#include <optional>

/// One run of a rich text: a stretch of plain text, a face, a mention, a topic or a web address.
struct ZRRichTextRun {
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QString originalText MEMBER originalText)
    Q_PROPERTY(QString shownText MEMBER shownText)

public:
    enum class Kind { Text, Emoji, Mention, Topic, Link };
    Q_ENUM(Kind)

    Kind kind = Kind::Text;
    QString originalText; ///< As written.
    QString shownText;    ///< As drawn: a face's picture character, else the original.
    bool operator==(const ZRRichTextRun&) const = default;
};

/// The rich-text label's model: it cuts a text from users into runs and writes it as escaped styled text, in
/// which only topics are links. Everything else a tap lets through to what lies behind the label.
class ZRRichTextView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY textChanged)
    Q_PROPERTY(QString styledText READ styledText NOTIFY textChanged)

public:
    explicit ZRRichTextView(QObject* parent = nullptr) : QObject(parent) {}

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& colour);
    QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor& colour);
    const QList<ZRRichTextRun>& runs() const { return runs_; }
    QString styledText() const { return styled_; }

    /// From the view: a touch began on a link of the styled text (any other text is ignored).
    Q_INVOKABLE void pressLink(const QString& link);
    /// From the view: a link of the styled text was tapped.
    Q_INVOKABLE void activateLink(const QString& link);

    static QList<ZRRichTextRun> parse(const QString& text);
    /// The faces' tokens, such as "[微笑]", in the order a face keyboard shows them, and the picture of one.
    Q_INVOKABLE static QStringList faceNames();
    Q_INVOKABLE static QString facePicture(const QString& name);
    /// The text as drawn, faces turned into their pictures.
    static QString shownText(const QString& text);
    /// The height the text needs at the width: each line the font's ascent and descent and 4 points, rounded up
    /// to a whole point; 0 for no text or a width no larger than the font's size.
    static int getRichTextViewHeightWithText(const QString& text, double viewWidth, const QFont& font);
    /// The runs written as styled text: what users wrote escaped, topics as links "run:N", mentions and addresses
    /// in the highlight colour. Lists keep it with their rows, so that a reused delegate parses nothing.
    static QString styledTextOf(const QList<ZRRichTextRun>& runs, const QColor& highlightColor = kHighlight);
    /// The run that a link of such styled text stands for; none for anything else.
    static std::optional<ZRRichTextRun> runOf(const QList<ZRRichTextRun>& runs, const QString& link);
    static constexpr QColor kHighlight{0x3D, 0x7B, 0xF5};
    /// The faces' list: per face its token in simplified ("chs") and traditional ("cht") writing, its picture's
    /// name ("png") and the glyph drawn for it ("glyph").
    static constexpr const char* kFaceListFile = ":/ui_kit/emoticons.plist";

signals:
    void textChanged();
    void touchBeginRun(const ZRRichTextRun& run);
    void touchEndRun(const ZRRichTextRun& run);
    void touchTopicEndRun(const ZRRichTextRun& run);

private:
    void rebuild();

    QString text_;
    QColor textColor_{0x1E, 0x1E, 0x26};
    QColor highlightColor_ = kHighlight;
    QList<ZRRichTextRun> runs_;
    QString styled_;
};
