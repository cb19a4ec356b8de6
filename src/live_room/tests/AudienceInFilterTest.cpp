/*
 * Checks the filter that holds back a member's repeated entrance into the same live, with a clock
 * moved by hand and a second filter over the same folder.
 */
#include "live_room/ZRLiveAudienceInFilter.h"
#include "tests/support/PlatformTest.h"

#include <QFile>

using namespace std::chrono_literals;

namespace {

class AudienceInFilter : public PlatformTest {};

} // namespace

TEST_F(AudienceInFilter, AnEntranceIsHeldBackWithinItsWindowPerLiveAndAcrossRuns) {
    const QString caches = folder.filePath("Caches");
    {
        ZRLiveAudienceInFilter filter(caches);
        EXPECT_FALSE(filter.withIn("7", "live1"));
        EXPECT_FALSE(filter.withIn("7", "live2")) << "another live greets again";
        EXPECT_TRUE(filter.withIn("", "live1")) << "an entrant without an id is not greeted";
        EXPECT_TRUE(filter.withIn("7", "")) << "nor one of no live";
        advance(299s);
        EXPECT_TRUE(filter.withIn("7", "live1"));
    }
    // The window counts from the last showing, and what was shown is known after a restart.
    ZRLiveAudienceInFilter again(caches);
    EXPECT_TRUE(again.withIn("7", "live1"));
    // Now 301 seconds after the showing: the refusals at 299 did not start the window anew, or
    // this entrance would still be held back. Letting it through does.
    advance(2s);
    EXPECT_FALSE(again.withIn("7", "live1"));
    EXPECT_TRUE(again.withIn("7", "live1"));
    again.clearAll();
    EXPECT_FALSE(QFile::exists(again.filePath()));
    EXPECT_FALSE(again.withIn("7", "live2"));
}
