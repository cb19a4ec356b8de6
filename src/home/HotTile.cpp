/*
 * Flattens a record into a map for the view, and later picks a route from that same map. The
 * "kind" text written by tile() is what open() branches on, so the two must change together.
 * Records of type 2 are topics and are settled first; feed_card decides the kind of the others.
 */
#include "home/HotTile.h"

#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveTool.h"
#include "social/FeedCard.h"

QVariantMap hot_tile::tile(const ZRLiveModel& record) {
    if (record.type == 2)
        return {{"kind", QStringLiteral("topic")},
                {"scid", record.scid},
                {"topicid", record.topicid},
                {"name", record.title},
                {"cover", record.cover},
                {"audience", ZRLiveTool::getNumWith(record.online) + QStringLiteral("人参与")},
                {"title", QString()},
                {"place", QString()},
                {"badge", QString()},
                {"mark", QString()},
                {"markWidth", 0}};
    const feed_card::Kind kind = feed_card::kindOf(record);
    // These stay empty, and the width 0, for a record that is neither live nor a replay.
    QString audience, mark;
    int markWidth = 0;
    if (kind == feed_card::Kind::Live) {
        audience = ZRLiveTool::getNumWith(record.online) + QStringLiteral("人");
        mark = QStringLiteral("ZRHomeLiveMark");
        markWidth = 61;
    } else if (kind == feed_card::Kind::Replay) {
        audience = ZRLiveTool::getNumWith(record.views) + QStringLiteral("观看");
        mark = QStringLiteral("ZRRewindMark");
        markWidth = 51;
    }
    // A photo takes the name of Kind::None because open() has no route for it. The cover prefers
    // covers.b and falls back to covers.s; the plain cover field is used for topics only.
    return {{"kind", feed_card::kindName(kind == feed_card::Kind::Photo ? feed_card::Kind::None : kind)},
            {"scid", record.scid},
            {"topicid", QString()},
            {"name", record.nickname},
            {"cover", record.covers.b.isEmpty() ? record.covers.s : record.covers.b},
            {"audience", audience},
            {"title", record.title},
            {"place", record.address},
            {"badge", feed_card::badgeFor(record.ytypevt)},
            {"mark", mark},
            {"markWidth", markWidth},
            {"post", feed_card::keepPost(record)}};
}

// The live room and the replay get their post rebuilt from the tile's map, while a topic needs a
// non-empty id.
void hot_tile::open(const QVariantMap& tile) {
    const QString kind = tile.value("kind").toString();
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    if (kind == u"live")
        environment.open(route::LiveRoom{tile.value("scid").toString(), feed_card::postOf(tile)});
    else if (kind == u"replay")
        environment.open(route::Replay{tile.value("scid").toString(), feed_card::postOf(tile)});
    else if (kind == u"topic" && !tile.value("topicid").toString().isEmpty())
        environment.open(route::TopicPage{tile.value("topicid").toString()});
}
