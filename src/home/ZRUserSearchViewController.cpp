#include "home/ZRUserSearchViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveTool.h"

namespace {

const QString kNetworkText = QStringLiteral("哎呀，网络不给力，请稍候再试试吧");

PagedListModel::Policy resultPolicy() {
    return {.pullToRefresh = false, .emptyText = QStringLiteral("没有找到相关的用户")};
}

} // namespace

ZRUserSearchViewController::ZRUserSearchViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "UserSearchView.qml"), parent), api_(api),
      box_(QStringLiteral("搜索昵称")),
      results_(resultPolicy(), [this](const PageRequest& request) { getResults(request); }) {
    setTitle(QStringLiteral("搜索"));
    setNavigationBarHidden(true);
    connect(&box_, &ZRBaseSearchView::hintsWanted, this, &ZRUserSearchViewController::getHints);
    connect(&box_, &ZRBaseSearchView::searchWanted, this, [this](const QString& key) {
        query_ = key;
        results_.refresh();
    });
}

ZRUserSearchViewController::~ZRUserSearchViewController() = default;

void ZRUserSearchViewController::getHints(const QString& key) {
    api_.searchMemberTips(key, {.context = this, .success = [this, key](const ZRUserPage& reply) {
                                    // Hints for a text the box no longer holds are dropped, whenever they arrive.
                                    if (!box_.isCurrent(key) || box_.layer() != ZRBaseSearchView::Layer::Hints)
                                        return;
                                    QStringList names;
                                    for (const ZRLiveUser& member : reply.list)
                                        if (!member.nickname.isEmpty())
                                            names << member.nickname;
                                    box_.reloadHints(names);
                                }});
}

void ZRUserSearchViewController::getResults(const PageRequest& request) {
    const QString key = query_;
    api_.searchMember(key, request.page(),
                      {.context = this,
                       .success =
                           [this, request, key](const ZRUserPage& reply) {
                               if (key != query_)
                                   return;
                               QVariantList rows;
                               for (const ZRLiveUser& member : reply.list)
                                   rows << QVariantMap{{"memberid", member.memberid}, {"nickname", member.nickname},
                                                       {"avatar", member.avatar},     {"desc", member.desc},
                                                       {"ytypevt", member.ytypevt},   {"isfocus", member.isfocus},
                                                       {"level", member.level}};
                               const bool first = request.page() == results_.policy().basePageIndex;
                               request.deliver(rows, rows.isEmpty() && !first ? results_.rowCount() : reply.total);
                               box_.showResultView();
                           },
                       .failure =
                           [this, request, key](const ApiError& error) {
                               if (key != query_)
                                   return;
                               // An empty list from the server is "nobody found"; anything else is the network's fault.
                               const bool nobody = error.code == ApiError::EmptyList;
                               if (nobody)
                                   request.deliver({}, 0);
                               else
                                   request.fail(kNetworkText);
                               if (!nobody)
                                   ZRLiveTool::showTips(kNetworkText);
                               box_.showResultView();
                           }});
}

void ZRUserSearchViewController::open(int row) {
    const QString memberid = results_.getDataAt(row).toMap().value("memberid").toString();
    if (!memberid.isEmpty())
        ZRLiveAppEnvironment::sharedInstance().open(route::UserPage{memberid});
}

void ZRUserSearchViewController::close() {
    box_.cancel();
    back();
}
