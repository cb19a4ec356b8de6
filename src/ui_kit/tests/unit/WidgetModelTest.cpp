/*
 * Checks the paging, banner and rich-text models directly, with signal spies and a recording
 * delegate in place of a view, and then the theme's fonts. The rich-text tests follow a text from
 * parse through the styled text to the run that a tapped link gives back. The Theme tests each
 * call Theme::installFonts themselves and between them set Qt's answers against fontconfig's and
 * against what FreeType reads from the files. They rely on the Noto CJK collections at fixed
 * system paths and on /proc for the process's mappings.
 */
#include "tests/support/PlatformTest.h"
#include "ui_kit/pager/ZRInfiniteView.h"
#include "ui_kit/pager/ZRRotateScrollView.h"
#include "ui_kit/text/ZRRichTextView.h"
#include "ui_kit/theme/SharedFontFiles.h"
#include "ui_kit/theme/Theme.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSignalSpy>
#include <QTextLayout>
#include <fontconfig/fontconfig.h>
// Needs fontconfig.h first.
#include <fontconfig/fcfreetype.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gmock/gmock.h>

#include <map>
#include <string_view>
#include <thread>
#include <utility>

using testing::ElementsAre;
using Kind = ZRRichTextRun::Kind;

namespace {

// Writes each request down as "page:entry", so one list shows both the order of the calls and the
// entry that each page was given.
class RecordingDelegate : public ZRInfiniteViewDelegate {
public:
    void viewAt0WithIndex(int index) override { asked << QStringLiteral("0:%1").arg(index); }
    void viewAt1WithIndex(int index) override { asked << QStringLiteral("1:%1").arg(index); }
    void viewAt2WithIndex(int index) override { asked << QStringLiteral("2:%1").arg(index); }
    QStringList asked;
};

TEST(ZRInfiniteView, SettlingOnAnOuterPageMovesOneEntryAndWrapsRound) {
    ZRInfiniteView pager;
    RecordingDelegate delegate;
    pager.setDelegate(&delegate);
    // The highest index, not a count: 3 gives the four entries 0 to 3, which is why the page
    // before entry 0 asks for 3.
    pager.setIndexMax(3);
    pager.setBeginIndex(0);
    pager.arrangeViews();
    EXPECT_THAT(delegate.asked, ElementsAre("1:0", "0:3", "2:1")); // the middle page first

    QSignalSpy moved(&pager, &ZRInfiniteView::currentIndexChanged);
    pager.settle(0); // dragged down to the entry before the first: the last
    EXPECT_EQ(pager.getCurrentIndex(), 3);
    EXPECT_EQ(pager.index2(), 0);
    // Nothing is mirrored yet, so each call moves the index at once: from 3 round to 0, then to 1.
    pager.scrollToBottom();
    pager.scrollToBottom();
    EXPECT_EQ(pager.getCurrentIndex(), 1);
    pager.settle(1); // back where it was: nothing changes
    // The settle on the outer page and the two scrolls make three; a settle on the middle page
    // must not be announced.
    EXPECT_EQ(moved.size(), 3);

    pager.setMirrored(true); // with a view, a scroll waits for the view to settle it
    QSignalSpy requested(&pager, &ZRInfiniteView::scrollRequested);
    pager.scrollToTop();
    EXPECT_EQ(pager.getCurrentIndex(), 1);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested[0][0], 0);

    ZRInfiniteView single;
    single.setIndexMax(0);
    single.scrollToBottom();
    EXPECT_EQ(single.getCurrentIndex(), 0);
    EXPECT_EQ(single.index0(), 0);
}

class ZRRotateScrollViewTest : public PlatformTest {};

TEST_F(ZRRotateScrollViewTest, TheBannerTurnsOnItsTimerAndWaitsWhileHeld) {
    ZRRotateScrollView banner;
    banner.updateData({"a", "b", "c"});
    banner.setAutoTime(0); // becomes 3 s
    EXPECT_EQ(banner.autoTime(), 3);
    banner.setAutoScroll(true);
    // Stopping one millisecond short and then adding it pins the turn to the full 3 s, not merely
    // near it.
    advance(std::chrono::milliseconds(2999));
    EXPECT_EQ(banner.currentIndex(), 0);
    advance(std::chrono::milliseconds(1));
    EXPECT_EQ(banner.currentIndex(), 1);
    advance(std::chrono::seconds(6));
    EXPECT_EQ(banner.currentIndex(), 0); // round again

    banner.setHeld(true);
    advance(std::chrono::seconds(10));
    EXPECT_EQ(banner.currentIndex(), 0);
    banner.setHeld(false);
    banner.setCurrentIndex(-1); // a swipe back from the first
    EXPECT_EQ(banner.currentIndex(), 2);

    QSignalSpy clicked(&banner, &ZRRotateScrollView::clickImgAtIndex);
    banner.tap(1);
    banner.tap(7);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0], 1);
    // The index stood at 2, which two pictures do not have; new data starts from the first again.
    banner.updateData({"x", "y"});
    EXPECT_EQ(banner.currentIndex(), 0);
}

TEST(ZRRichTextView, TextIsCutIntoRunsAndUserTextStaysText) {
    struct Case {
        QString text;
        std::vector<std::pair<Kind, QString>> runs;
    };
    // The rows probe the edges of the pattern: a bracketed name that is not in the face list joins
    // the plain text, the space after a mention belongs to the text that follows, the full-width
    // comma ends the address, and a space after the first # keeps a topic from forming.
    const Case cases[] = {
        {"你好[微笑]", {{Kind::Text, "你好"}, {Kind::Emoji, "[微笑]"}}},
        {"[愛你][没有这个]", {{Kind::Emoji, "[愛你]"}, {Kind::Text, "[没有这个]"}}},
        {"@小鱼 来看#夏日歌会#", {{Kind::Mention, "@小鱼"}, {Kind::Text, " 来看"}, {Kind::Topic, "#夏日歌会#"}}},
        {"见 https://example.com/a?b=1，好",
         {{Kind::Text, "见 "}, {Kind::Link, "https://example.com/a?b=1"}, {Kind::Text, "，好"}}},
        {"# 不是话题 #", {{Kind::Text, "# 不是话题 #"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<Kind, QString>> runs;
        for (const ZRRichTextRun& run : ZRRichTextView::parse(c.text))
            runs.emplace_back(run.kind, run.originalText);
        EXPECT_EQ(runs, c.runs) << c.text.toStdString();
    }

    const QStringList faces = ZRRichTextView::faceNames();
    EXPECT_EQ(faces.size(), 36);
    for (const QString& face : faces) // every face a keyboard offers is drawn when written
        EXPECT_EQ(ZRRichTextView::parse(face).value(0).kind, Kind::Emoji) << face.toStdString();
    EXPECT_EQ(ZRRichTextView::facePicture("[微笑]"), "🙂");

    ZRRichTextView view;
    // Cut into four runs: 0 the text up to the topic, 1 the topic, 2 the space, 3 the mention. The
    // links below count on these numbers, and plain text uses up numbers too.
    view.setText("<b>粗</b> & #话题<i># @x");
    EXPECT_EQ(view.styledText(), "&lt;b&gt;粗&lt;/b&gt; &amp; <a href=\"run:1\">#话题&lt;i&gt;#</a> "
                                 "<font color=\"#3d7bf5\">@x</font>");

    QSignalSpy topic(&view, &ZRRichTextView::touchTopicEndRun);
    QSignalSpy any(&view, &ZRRichTextView::touchEndRun);
    QSignalSpy began(&view, &ZRRichTextView::touchBeginRun);
    view.pressLink("run:1");
    view.pressLink("run:9");
    view.pressLink("");
    ASSERT_EQ(began.size(), 1);
    EXPECT_EQ(began[0][0].value<ZRRichTextRun>().originalText, "#话题<i>#");
    view.activateLink("run:1");
    view.activateLink("run:3"); // the mention is no link; a forged one does nothing special
    view.activateLink("javascript:x");
    // The topic and the mention each end a touch, since runOf accepts any run in range;
    // "javascript:x" resolves to none.
    EXPECT_EQ(any.size(), 2);
    ASSERT_EQ(topic.size(), 1);
    EXPECT_EQ(topic[0][0].value<ZRRichTextRun>().originalText, "#话题<i>#");
}

TEST(ZRRichTextView, TheHeightCountsLaidOutLines) {
    QFont font("Noto Sans CJK SC");
    font.setPixelSize(15);
    const QFontMetricsF metrics(font);
    // Kept unrounded, as the model rounds only the sum: at 25.3 a line, two lines need ceil(50.6)
    // = 51, not 2 × 26 = 52.
    const double line = metrics.ascent() + metrics.descent() + 4;
    EXPECT_EQ(ZRRichTextView::getRichTextViewHeightWithText("", 300, font), 0);
    EXPECT_EQ(ZRRichTextView::getRichTextViewHeightWithText("字", 15, font), 0);
    EXPECT_EQ(ZRRichTextView::getRichTextViewHeightWithText("一行字", 300, font), std::ceil(line));
    EXPECT_EQ(ZRRichTextView::getRichTextViewHeightWithText("两行\n字", 300, font), std::ceil(2 * line));
    // At 15 pixels a character, six fit into 100 and forty need seven lines; asking for at least
    // five leaves room for other advances.
    const int wrapped = ZRRichTextView::getRichTextViewHeightWithText(QString(40, u'字'), 100, font);
    EXPECT_GE(wrapped, std::ceil(5 * line));
}

/// The glyph runs of one line of text.
QList<QGlyphRun> glyphRuns(const QFont& font, const QString& text) {
    // No width is set, so the line is not broken. Qt starts a new glyph run where the font
    // changes, which lets a test tell from the number of runs whether one face drew everything.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

QList<quint32> glyphsSet(const QFont& font, const QString& text) {
    QList<quint32> glyphs;
    for (const QGlyphRun& run : glyphRuns(font, text))
        glyphs << run.glyphIndexes();
    return glyphs;
}

/// The glyphs of the characters in the file's face of the family, as FreeType reads them.
QList<quint32> glyphsInFile(const QString& path, const char* family, std::u32string_view text) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return {};
    QList<quint32> glyphs;
    // The number of faces is known only once one is open, so count starts at 1 and is then
    // corrected: a single font stops after index 0, a collection is walked until a face of the
    // family has given glyphs.
    for (FT_Long index = 0, count = 1; glyphs.isEmpty() && index < count; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, QFile::encodeName(path).constData(), index, &face) != 0)
            break;
        count = face->num_faces;
        if (qstrcmp(face->family_name, family) == 0)
            for (const char32_t character : text)
                glyphs << FT_Get_Char_Index(face, character);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyphs;
}

TEST(Theme, TextFontsFallBackToColourEmojiByName) {
    Theme::installFonts();
    EXPECT_EQ(QGuiApplication::font().family(), Theme::fontFamily());
    EXPECT_TRUE(QFont::substitutes(Theme::fontFamily()).contains("Noto Color Emoji", Qt::CaseInsensitive));
    const QList<int> headings = {Theme::title().pixelSize(), Theme::headline().pixelSize(), Theme::body().pixelSize(),
                                 Theme::caption().pixelSize()};
    EXPECT_EQ(headings, QList<int>({19, 17, 15, 12}));
}

TEST(Theme, OnlyTheFamilysFacesAreLentDescribedByFontconfigsCacheInBothWeights) {
    Theme::installFonts();
    // The counter covers the whole process and is never set back, so a face described a second
    // time from the cache would show here as well.
    EXPECT_EQ(SharedFontFiles::facesReadFromCache(), 2)
        << "the family's face in each of the two files, none read again";
    EXPECT_TRUE(QFontDatabase::writingSystems(Theme::fontFamily()).contains(QFontDatabase::SimplifiedChinese));
    // The set and the strings read from its patterns belong to the configuration: they are not
    // freed here, and the names are copied into byte arrays.
    const FcFontSet* lent = FcConfigGetFonts(nullptr, FcSetApplication);
    ASSERT_NE(lent, nullptr);
    std::vector<std::pair<QByteArray, QByteArray>> faces;
    for (int i = 0; i < lent->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* style = nullptr;
        ASSERT_EQ(FcPatternGetString(lent->fonts[i], FC_FAMILY, 0, &family), FcResultMatch);
        ASSERT_EQ(FcPatternGetString(lent->fonts[i], FC_STYLE, 0, &style), FcResultMatch);
        faces.emplace_back(reinterpret_cast<const char*>(family), reinterpret_cast<const char*>(style));
    }
    EXPECT_THAT(faces, testing::UnorderedElementsAre(testing::Pair("Noto Sans CJK SC", "Regular"),
                                                     testing::Pair("Noto Sans CJK SC", "Bold")));
    // What the font database holds of a lent face is what reading that face of the file says of it.
    const auto* path = reinterpret_cast<const FcChar8*>("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
    FcPattern* read = nullptr;
    // The query writes the number of faces in the file into count, which starts at 1 so that the
    // first is tried. A face of another family is destroyed and read goes back to null, which
    // keeps the loop going; the match stays alive for the comparison.
    for (int index = 0, count = 1; !read && index < count; ++index) {
        read = FcFreeTypeQuery(path, index, nullptr, &count);
        FcChar8* family = nullptr;
        if (read && (FcPatternGetString(read, FC_FAMILY, 0, &family) != FcResultMatch ||
                     QByteArray(reinterpret_cast<const char*>(family)) != "Noto Sans CJK SC"))
            FcPatternDestroy(std::exchange(read, nullptr));
    }
    ASSERT_NE(read, nullptr);
    FcCharSet* fromFile = nullptr;
    ASSERT_EQ(FcPatternGetCharSet(read, FC_CHARSET, 0, &fromFile), FcResultMatch);
    int compared = 0;
    for (int i = 0; i < lent->nfont; ++i) {
        FcChar8* style = nullptr;
        FcCharSet* held = nullptr;
        if (FcPatternGetString(lent->fonts[i], FC_STYLE, 0, &style) == FcResultMatch &&
            QByteArray(reinterpret_cast<const char*>(style)) == "Regular" &&
            FcPatternGetCharSet(lent->fonts[i], FC_CHARSET, 0, &held) == FcResultMatch) {
            EXPECT_TRUE(FcCharSetEqual(held, fromFile));
            ++compared;
        }
    }
    // The character set taken from this pattern is owned by it, so the pattern goes only after the
    // last comparison.
    FcPatternDestroy(read);
    EXPECT_EQ(compared, 1);
    for (const bool bold : {false, true}) {
        const QFontInfo shown(Theme::font(15, bold));
        EXPECT_EQ(shown.family(), Theme::fontFamily()) << bold;
        EXPECT_EQ(shown.weight() >= QFont::DemiBold, bold);
        // The faces' forms differ by region: the glyphs set are the family's own face's.
        const QString file =
            QString("/usr/share/fonts/opentype/noto/NotoSansCJK-%1.ttc").arg(bold ? "Bold" : "Regular");
        // Indexes from the lent data and from the file can agree because narrowing a collection
        // rewrites its header's face list and leaves each face's tables alone.
        EXPECT_EQ(glyphsSet(Theme::font(15, bold), "直骨"), glyphsInFile(file, "Noto Sans CJK SC", U"直骨")) << bold;
    }
}

TEST(Theme, EveryCharacterDrawsFromTheFaceThatHoldsIt) {
    Theme::installFonts();
    struct Case {
        QString family, text, drawnIn;
    };
    const QString text = Theme::fontFamily();
    const std::vector<Case> cases = {
        {text, "澄屿台", text},
        {text, "かなカナ", text}, // the other regions' scripts are in the family's face too
        {text, "한글", text},
        {"Noto Sans CJK JP", "澄屿台", text}, // a region's family that is not lent
        {text, "Աբ", "DejaVu Sans"},          // a script that only another system face holds
        {text, "😀", "Noto Color Emoji"},
    };
    for (const Case& test : cases) {
        QFont font = Theme::font(15);
        font.setFamily(test.family);
        const QList<QGlyphRun> runs = glyphRuns(font, test.text);
        // One run means that one face drew the whole text; a mixture would give several, and the
        // family check looks at the first alone.
        ASSERT_EQ(runs.size(), 1) << test.text.toStdString();
        EXPECT_EQ(runs[0].rawFont().familyName(), test.drawnIn) << test.text.toStdString();
        // Glyph 0 is the one a font draws for a character it lacks.
        EXPECT_THAT(runs[0].glyphIndexes(), testing::Not(testing::Contains(0u))) << test.text.toStdString();
    }
}

TEST(Theme, EachFontFileIsMappedOnceHoweverManyOfItsFacesAreUsed) {
    Theme::installFonts();
    // A collection holds a face for each region; text that names another region's family is set in the lent faces.
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    int line = 0;
    for (const QString& family : {Theme::fontFamily(), QStringLiteral("Noto Sans CJK JP")})
        for (const bool bold : {false, true}) {
            QFont font = Theme::font(15, bold);
            font.setFamily(family);
            painter.setFont(font);
            painter.drawText(QPointF(4, 18 * ++line), QStringLiteral("澄屿台 abc"));
        }
    painter.end();
    QFile maps("/proc/self/maps");
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    std::map<QByteArray, int> mappings;
    // Each line of the table is one mapping and the path begins at its first slash, so a file
    // mapped twice counts 2 under one key.
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("NotoSansCJK"))
            ++mappings[line.mid(line.indexOf('/'))];
    EXPECT_THAT(mappings, testing::SizeIs(2)) << "the regular and the bold file";
    for (const auto& [file, count] : mappings)
        EXPECT_EQ(count, 1) << file.toStdString();
}

} // namespace
