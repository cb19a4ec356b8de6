/*
 * Turns pages of ranked members into row maps for a paged list and keeps those rows in step with
 * follows made on other screens. getRankWithPage() builds the maps through row(), which stores raw
 * numbers and tap targets next to the display texts. relationChanged() later reads the numbers
 * back to correct a row in place, and selectPhotoBth() reads the targets back to decide what to
 * open. The keys of the map are therefore a contract between these methods as well as with the
 * view.
 */
#include "home/ZRPeopleRankViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "social/FeedCard.h"

ZRPeopleRankViewController::ZRPeopleRankViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "PeopleRankView.qml"), parent), api_(api),
      members_(PagedListModel::Policy{.emptyText = QStringLiteral("暂无排行")},
               [this](const PageRequest& request) { getRankWithPage(request); }) {
    setTitle(QStringLiteral("达人排行榜"));
    members_.loadInitialData();
    // A follow made anywhere counts at once among the fans the row shows, as the server counts it now.
    if (ZRLiveNotificationCenter::hasSharedInstance())
        connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::userRelationChanged, this,
                [this](const QString& memberid, int isfocus, bool) { relationChanged(memberid, isfocus); });
}

// Walks the whole list and does not stop at the first hit, so a member who stands in several rows
// is corrected in each. An empty id matches no row, not even one whose own id is empty.
void ZRPeopleRankViewController::relationChanged(const QString& memberid, int isfocus) {
    // Relations 1 and 2 both count as following, so a change from 1 to 2 leaves the fans alone,
    // while 0 to 1 adds a fan and 2 to 0 takes one away.
    const auto follows = [](int relation) { return relation == 1 || relation == 2; };
    for (int index = 0; index < members_.rowCount(); ++index) {
        // This map is a copy; nothing shows until replaceAt() puts it back.
        QVariantMap shown = members_.getDataAt(index).toMap();
        if (shown.value("memberid").toString() != memberid || memberid.isEmpty())
            continue;
        const int before = shown.value("isfocus").toInt();
        if (follows(before) != follows(isfocus)) {
            // The lower bound keeps a count of 0 from turning into -1 when a follow is withdrawn.
            const qint64 fans = std::max<qint64>(0, shown.value("fans").toLongLong() + (follows(isfocus) ? 1 : -1));
            shown.insert("fans", fans);
            // "info" is a finished text made from the two numbers, so it has to be rebuilt
            // whenever "fans" changes.
            shown.insert("info", infoText(fans, shown.value("coins").toLongLong()));
        }
        // Written even when the fan count stays, since 1 and 2 are still different relations. It
        // comes after the comparison, which needs the old value.
        shown.insert("isfocus", isfocus);
        members_.replaceAt(index, shown);
    }
}

QString ZRPeopleRankViewController::infoText(qint64 fans, qint64 coins) {
    return QStringLiteral("%1粉丝  %2金币").arg(ZRLiveTool::getNumWith(fans), ZRLiveTool::getNumWith(coins));
}

ZRPeopleRankViewController::~ZRPeopleRankViewController() = default;

// Static and free of list state: the caller supplies the place. Thumbnails and targets are filled
// in the same loop, so the same index in both lists means the same post.
QVariantMap ZRPeopleRankViewController::row(const ZRLiveUser& member, int place) {
    const bool tall = place < kTallRows;
    const bool live = member.live.has_value();
    QVariantList thumbnails;
    QVariantList targets;
    if (tall) {
        // The live takes one of the slots. With a live and five pictures this is min(3, 6) = 3:
        // the live, then pictures 0 and 1. With no live and two pictures it is 2.
        const qsizetype shown = std::min<qsizetype>(kThumbnails, member.pictures.size() + (live ? 1 : 0));
        for (qsizetype slot = 0; slot < shown; ++slot) {
            if (live && slot == 0) {
                thumbnails << QVariantMap{{"cover", member.live->covers.b}, {"live", true}};
                targets << QVariantMap{
                    {"kind", "live"}, {"scid", member.live->scid}, {"post", feed_card::keepPost(*member.live)}};
                continue;
            }
            // A live in slot 0 shifts the pictures by one, so slot 1 reads picture 0. The limit
            // above keeps the index inside the list.
            const ZRLiveModel& post = member.pictures.at(slot - (live ? 1 : 0));
            thumbnails << QVariantMap{{"cover", post.covers.s}, {"live", false}};
            targets << QVariantMap{{"kind", post.type == 1 ? "photo" : "replay"},
                                   {"scid", post.scid},
                                   {"post", feed_card::keepPost(post)}};
        }
    }
    // Place 0 gives "place" 1 and the medal "ZRRank1"; from place 3 on the medal is empty. Level 0
    // gives no grade, and level 120 is held at "v100".
    return {
        {"memberid", member.memberid},
        {"nickname", member.nickname},
        {"avatar", member.avatar},
        {"ytypevt", member.ytypevt},
        {"isfocus", member.isfocus},
        {"place", place + 1},
        {"medal", tall ? QStringLiteral("ZRRank%1").arg(place + 1) : QString()},
        {"grade", member.level > 0 ? QStringLiteral("v%1").arg(std::min<qint64>(member.level, 100)) : QString()},
        {"fans", member.fanstotal},
        {"coins", member.goldcoins},
        {"info", infoText(member.fanstotal, member.goldcoins)},
        {"thumbnails", thumbnails},
        {"targets", targets},
    };
}

// Answers the request from the server's reply: members become rows, and an error becomes either an
// empty list or a failure.
void ZRPeopleRankViewController::getRankWithPage(const PageRequest& request) {
    api_.getUserRank(request.page(), QStringLiteral("0"),
                     {.context = this,
                      .success =
                          [this, request](const ZRUserPage& reply) {
                              const bool first = request.page() == members_.policy().basePageIndex;
                              // Places run on from the rows held, so a later page numbers its rows after them.
                              const int offset = first ? 0 : members_.rowCount();
                              QVariantList rows;
                              // rows.size() grows with each append and so counts up the place:
                              // with 30 rows held, a second page starts at place 30, shown as 31.
                              // The first page starts at 0 even while old rows are still held
                              // during a refresh.
                              for (const ZRLiveUser& member : reply.list)
                                  rows << row(member, offset + static_cast<int>(rows.size()));
                              request.deliver(rows, rows.isEmpty() && !first ? members_.rowCount() : reply.total);
                          },
                      .failure =
                          [this, request](const ApiError& error) {
                              // An empty ranking on the first page is a valid answer and not a
                              // failure, so it is delivered as zero rows.
                              if (error.code == ApiError::EmptyList &&
                                  request.page() == members_.policy().basePageIndex)
                                  request.deliver({}, 0);
                              else
                                  request.fail({});
                          }});
}

void ZRPeopleRankViewController::pagedTableDidSelectedData(int row) {
    const QString memberid = members_.getDataAt(row).toMap().value("memberid").toString();
    if (!memberid.isEmpty())
        ZRLiveAppEnvironment::sharedInstance().open(route::UserPage{memberid});
}

// Rows below the tall ones carry no targets, so the range check turns down every slot there.
void ZRPeopleRankViewController::selectPhotoBth(int row, int slot) {
    const QVariantList targets = members_.getDataAt(row).toMap().value("targets").toList();
    if (slot < 0 || slot >= targets.size())
        return;
    const QVariantMap target = targets.at(slot).toMap();
    const QString kind = target.value("kind").toString();
    const QString scid = target.value("scid").toString();
    // Without an id there is nothing to open.
    if (scid.isEmpty())
        return;
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    // These kinds are the ones row() writes; whatever is neither a live nor a photo opens as a
    // replay. The live and the replay also take the post that row() stored in the target.
    if (kind == u"live")
        environment.open(route::LiveRoom{scid, feed_card::postOf(target)});
    else if (kind == u"photo")
        environment.open(route::PhotoDetail{scid});
    else
        environment.open(route::Replay{scid, feed_card::postOf(target)});
}
