#include "ui_kit/search/ZRBaseSearchView.h"

#include <gtest/gtest.h>

namespace {

using Layer = ZRBaseSearchView::Layer;

/// Drives a box through a script and records what it asked of its host.
struct Driver {
    explicit Driver(ZRBaseSearchView::Settings settings) : box(std::move(settings)) {
        QObject::connect(&box, &ZRBaseSearchView::hintsWanted, [this](const QString& t) { log << "hints(" + t + ")"; });
        QObject::connect(&box, &ZRBaseSearchView::searchWanted,
                         [this](const QString& t) { log << "search(" + t + ")"; });
        QObject::connect(&box, &ZRBaseSearchView::editEnded, [this] { log << "ended"; });
        QObject::connect(&box, &ZRBaseSearchView::cancelled, [this] { log << "cancelled"; });
    }

    /// Steps: "begin", "type:TEXT", "return", "tap:N", "cancel", "hints:ASKED=SHOWN>SEARCH,...", "results:ASKED".
    void run(const QStringList& steps) {
        for (const QString& step : steps) {
            const QString verb = step.section(':', 0, 0);
            const QString arg = step.section(':', 1);
            if (verb == "begin")
                box.beginEditing();
            else if (verb == "type")
                box.setText(arg);
            else if (verb == "return")
                box.searchSubmit();
            else if (verb == "tap")
                box.tapHint(arg.toInt());
            else if (verb == "cancel")
                box.cancel();
            else if (verb == "results")
                box.showResultView(arg);
            else if (verb == "hints") {
                QList<ZRBaseSearchView::Hint> hints;
                for (const QString& hint : arg.section('=', 1).split(',', Qt::SkipEmptyParts))
                    hints << ZRBaseSearchView::Hint{hint.section('>', 0, 0),
                                                    hint.contains('>') ? hint.section('>', 1) : hint};
                box.reloadHints(arg.section('=', 0, 0), hints);
            } else
                ADD_FAILURE() << "unknown step " << step.toStdString();
        }
    }

    /// The hints as shown, the marked run in brackets.
    QString hints() const {
        QStringList out;
        for (const QVariant& hint : box.hints()) {
            QString shown;
            for (const QVariant& run : hint.toMap().value("runs").toList()) {
                const QVariantMap map = run.toMap();
                shown += map.value("marked").toBool() ? "[" + map.value("text").toString() + "]"
                                                      : map.value("text").toString();
            }
            out << shown;
        }
        return out.join(',');
    }

    ZRBaseSearchView box;
    QStringList log;
};

TEST(SearchBox, LayersFollowTheTextTheSearchesAndTheAnswersForTheTextItHolds) {
    const ZRBaseSearchView::Settings plain;
    const ZRBaseSearchView::Settings screen{.showCancelForDefault = true};
    const ZRBaseSearchView::Settings picker{.picker = true};
    const ZRBaseSearchView::Settings topics{.showCancelForDefault = true, .returnAsksHints = true};
    struct Case {
        const char* what;
        ZRBaseSearchView::Settings settings;
        QStringList steps;
        Layer layer;
        QString text;
        QString log;
        QString hints = {};
        bool searching = false;
    };
    const Case cases[] = {
        {"spaces ask nothing, and return does nothing",
         plain,
         {"begin", "type:  ", "return"},
         Layer::Default,
         "  ",
         ""},
        {"hints mark the first match, in any case",
         plain,
         {"begin", "type:Ab", "hints:Ab=xaby,abab,zz"},
         Layer::Hints,
         "Ab",
         "hints(Ab)",
         "x[ab]y,[ab]ab,zz"},
        {"hints for an earlier text are dropped",
         plain,
         {"type:a", "type:ab", "hints:ab=cab", "hints:a=xa"},
         Layer::Hints,
         "ab",
         "hints(a) hints(ab)",
         "c[ab]"},
        {"waiting for hints is searching", plain, {"type:ab"}, Layer::Hints, "ab", "hints(ab)", "", true},
        {"a hint searches its own text",
         plain,
         {"type:ann", "hints:ann=Anna>id:7", "tap:0"},
         Layer::Loading,
         "id:7",
         "hints(ann) search(id:7)",
         "[Ann]a",
         true},
        {"return trims and searches",
         plain,
         {"type:  abc  ", "return"},
         Layer::Loading,
         "abc",
         "hints(abc) search(abc)",
         "",
         true},
        {"results show while searching",
         plain,
         {"type:abc", "return", "results:abc"},
         Layer::Results,
         "abc",
         "hints(abc) search(abc)"},
        {"results for an old text are dropped",
         plain,
         {"type:abc", "return", "type:abd", "return", "results:abc"},
         Layer::Loading,
         "abd",
         "hints(abc) search(abc) hints(abd) search(abd)",
         "",
         true},
        {"results after editing again leave the hints",
         plain,
         {"type:abc", "return", "begin", "results:abc"},
         Layer::Hints,
         "abc",
         "hints(abc) search(abc)"},
        {"cancel clears and collapses",
         plain,
         {"begin", "type:abc", "return", "cancel"},
         Layer::Origin,
         "",
         "hints(abc) search(abc) ended cancelled"},
        {"a screen's bar starts active and stays so",
         screen,
         {"type:abc", "cancel"},
         Layer::Hints,
         "abc",
         "hints(abc) cancelled",
         "",
         true},
        {"the picker searches every edit, the empty one too",
         picker,
         {"begin", "type: a ", "type:", "return"},
         Layer::Results,
         "",
         "search(a) search() search()"},
        {"the topic search's return asks hints for the text as typed",
         topics,
         {"type: 旅", "return", "type:", "return"},
         Layer::Default,
         "",
         "hints(旅) hints( 旅) hints()",
         "",
         true},
    };
    for (const Case& c : cases) {
        Driver driver(c.settings);
        driver.run(c.steps);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(driver.box.layer(), c.layer);
        EXPECT_EQ(driver.box.text(), c.text);
        EXPECT_EQ(driver.log.join(' '), c.log);
        EXPECT_EQ(driver.hints(), c.hints);
        EXPECT_EQ(driver.box.isSearching(), c.searching);
    }
}

TEST(SearchBox, TheMarkIsFoundOnTheTextItselfAndHoldsWholeCharacters) {
    const auto marked = [](const QString& text, const QString& key) {
        QString out;
        for (const QVariant& run : ZRBaseSearchView::markedRuns(text, key)) {
            const QVariantMap map = run.toMap();
            out +=
                map.value("marked").toBool() ? "[" + map.value("text").toString() + "]" : map.value("text").toString();
        }
        return out;
    };
    EXPECT_EQ(marked("Anna and ANNA", "anna"), "[Anna] and ANNA");
    EXPECT_EQ(marked("anan", "an"), "[an]an");
    // A lower-cased copy of İ is longer than İ, which shifted the marks of a copy-made range.
    EXPECT_EQ(marked("İİ abc", "ABC"), "İİ [abc]");
    EXPECT_EQ(marked("😀ab😀", "AB"), "😀[ab]😀");
    EXPECT_EQ(marked("澄屿小鹿", "小鹿"), "澄屿[小鹿]");
    EXPECT_EQ(marked("A N N A", "nn"), "A N N A");
    EXPECT_EQ(marked("abc", ""), "abc");
}

} // namespace
