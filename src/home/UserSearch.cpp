/*
 * Drives a member search from the signals of one search box: a hint signal asks for names, and a
 * search signal sets query_ and refreshes the paged results. Suggested members load once at
 * construction through a list of their own. Replies come later than their requests, so each result
 * handler compares the key it was asked with against query_ before touching the list. Rows of both
 * lists share one map format, from which a tap takes the member id.
 */
#include "home/UserSearch.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/AnalyticsEvents.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveTool.h"

namespace {

const QString kNetworkText = QStringLiteral("哎呀，网络不给力，请稍候再试试吧");

QVariantMap rowOf(const ZRLiveUser& member) {
    return {{"memberid", member.memberid}, {"nickname", member.nickname},
            {"avatar", member.avatar},     {"desc", member.desc},
            {"ytypevt", member.ytypevt},   {"isfocus", member.isfocus},
            {"level", member.level},       {"counts", UserSearch::countsText(member)}};
}

QVariantList rowsOf(const ZRUserPage& reply) {
    QVariantList rows;
    for (const ZRLiveUser& member : reply.list)
        rows << rowOf(member);
    return rows;
}

// A row that does not exist gives an empty map and so an empty id, which opens nothing.
void openMember(const QVariant& record) {
    const QString memberid = record.toMap().value("memberid").toString();
    if (!memberid.isEmpty())
        ZRLiveAppEnvironment::sharedInstance().open(route::UserPage{memberid});
}

} // namespace

UserSearch::UserSearch(ZRLiveHttpClient& api, ZRBaseSearchView::Settings settings, QObject* parent)
    : QObject(parent), api_(api), box_(std::move(settings)),
      results_({.pullToRefresh = false, .emptyText = QStringLiteral("未搜索到相关用户")},
               [this](const PageRequest& request) { getResults(request); }),
      interested_({.loadMore = false}, [this](const PageRequest& request) { getInterested(request); }) {
    connect(&box_, &ZRBaseSearchView::hintsWanted, this, &UserSearch::getHints);
    // query_ must be set before the refresh, because getResults() reads the key from it. An empty
    // key still refreshes, which clears the list, but is not reported to analytics.
    connect(&box_, &ZRBaseSearchView::searchWanted, this, [this](const QString& key) {
        query_ = key;
        emit queryChanged();
        results_.refresh();
        if (!key.isEmpty())
            analytics::userSearch(key);
    });
    interested_.loadInitialData();
}

UserSearch::~UserSearch() = default;

// For the key "an", the names "Anna", "Bob", "anna", "Anna" give "Anna" and "anna": matching
// ignores case, but the check for repeats does not.
QStringList UserSearch::hintNames(const QList<ZRLiveUser>& members, const QString& key) {
    QStringList names;
    for (const ZRLiveUser& member : members) {
        // The limit counts names kept, not members looked at, so skipped members do not use up a
        // place.
        if (names.size() >= kMostHints)
            break;
        if (!member.nickname.isEmpty() && member.nickname.contains(key, Qt::CaseInsensitive) &&
            !names.contains(member.nickname))
            names << member.nickname;
    }
    return names;
}

// Both numbers go in through one arg() call, so text from the first can never be taken for the
// second placeholder.
QString UserSearch::countsText(const ZRLiveUser& member) {
    return QStringLiteral("%1粉丝  %2赞")
        .arg(ZRLiveTool::getNumWith(member.fanstotal), ZRLiveTool::getNumWith(member.praises));
}

// The key travels back with the names so that the box can match them to its text. A failure
// reports no names for that key.
void UserSearch::getHints(const QString& key) {
    const auto apply = [this, key](const QList<ZRLiveUser>& members) {
        box_.reloadHints(key, hintNames(members, key));
    };
    api_.searchMemberTips(key, {.context = this,
                                .success = [apply](const ZRUserPage& reply) { apply(reply.list); },
                                .failure = [apply](const ApiError&) { apply({}); }});
}

void UserSearch::getResults(const PageRequest& request) {
    // This copy is what the handlers compare with query_, which may have changed by the time they
    // run.
    const QString key = query_;
    if (key.isEmpty()) {
        request.deliver({}, 0);
        return;
    }
    // Only the first page asks the box to switch to its result view; a refusal drops the reply.
    // Later pages add to a view already showing.
    const bool first = request.page() == results_.policy().basePageIndex;
    api_.searchMember(key, request.page(),
                      {.context = this,
                       .success =
                           [this, request, key, first](const ZRUserPage& reply) {
                               if (key != query_ || (first && !box_.showResultView(key)))
                                   return;
                               // With 40 rows held and an empty page 3, the total is given as 40
                               // rather than the reply's figure, so nothing seems left to load.
                               const QVariantList rows = rowsOf(reply);
                               // A later page without rows ends the list where it is.
                               request.deliver(rows, rows.isEmpty() && !first ? results_.rowCount() : reply.total);
                           },
                       .failure =
                           [this, request, key, first](const ApiError& error) {
                               // The same test as on success keeps the failure of an old search
                               // from showing its tip over a newer one.
                               if (key != query_ || (first && !box_.showResultView(key)))
                                   return;
                               // An empty list is the server finding nobody; anything else is the network's fault, and
                               // the members of an earlier text are no answer to this one.
                               if (error.code == ApiError::EmptyList) {
                                   request.deliver({}, 0);
                                   return;
                               }
                               // A failed first page empties the list before reporting; a failed
                               // later page leaves the loaded rows in place.
                               if (first)
                                   results_.reloadData({}, request.page(), 0);
                               request.fail(kNetworkText);
                               ZRLiveTool::showTips(kNetworkText);
                           }});
}

// The reply is one complete list, so its row count doubles as the total.
void UserSearch::getInterested(const PageRequest& request) {
    api_.getFriendsRecommendList({.context = this,
                                  .success =
                                      [request](const ZRUserPage& reply) {
                                          const QVariantList rows = rowsOf(reply);
                                          request.deliver(rows, static_cast<int>(rows.size()));
                                      },
                                  .failure =
                                      [request](const ApiError&) {
                                          // The tip carries the message, so the request fails with
                                          // an empty text.
                                          ZRLiveTool::showTips(kNetworkText);
                                          request.fail({});
                                      },
                                  .cached =
                                      [this, request](const ZRUserPage& reply) {
                                          // Cached rows go straight into the list without
                                          // delivering the request, which is left for the network
                                          // reply to settle. The check keeps them out once the
                                          // request is no longer the current one.
                                          if (request.isCurrent()) {
                                              const QVariantList rows = rowsOf(reply);
                                              interested_.reloadData(rows, 1, static_cast<int>(rows.size()));
                                          }
                                      }});
}

void UserSearch::openResult(int row) {
    openMember(results_.getDataAt(row));
}

void UserSearch::openInterested(int row) {
    openMember(interested_.getDataAt(row));
}
