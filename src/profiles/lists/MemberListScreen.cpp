/*
 * Shows members page by page, with the request itself passed in as a function so that one screen
 * serves several lists. The paged model asks for a page, getLiveDataPage runs fetch_, and the
 * reply goes back through the same PageRequest as rows made by memberRow. The base constructor
 * starts no load, so each derived screen decides when its first page is asked for. Follow changes
 * arrive from the notification center and are written into the rows already loaded.
 */
#include "profiles/lists/MemberListScreen.h"

#include "api/ZRLiveHttpClient.h"
#include "profiles/OwnProfile.h"
#include "profiles/user/ZRLiveUserViewController.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/NavigationStack.h"

namespace {

// With emptyOnlyWhenSaid set, the empty state waits for deliverEmpty, which the failure branch
// below calls on the server's EmptyList code.
PagedListModel::Policy policyFor(const MemberListScreen::Texts& texts) {
    return {.emptyText = texts.emptyText, .emptyImage = texts.emptyImage, .emptyOnlyWhenSaid = true};
}

} // namespace

MemberListScreen::MemberListScreen(ZRLiveHttpClient& api, const Texts& texts, Fetch fetch, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Profiles", "MemberListView.qml"), parent), api_(api),
      fetch_(std::move(fetch)),
      members_(policyFor(texts), [this](const PageRequest& request) { getLiveDataPage(request); }) {
    setTitle(texts.title);
    connect(&members_, &PagedListModel::pagedTableDidSelectedData, this,
            [this](const QVariant& record) { opened(record); });
    // Every row's follow button keeps its relation itself; the rows' records follow too, so a row scrolled away
    // and back shows what its button last showed.
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::userRelationChanged, this,
            [this](const QString& memberid, int isfocus) {
                // The loop has no early exit, so a member who appears in two pages is updated in
                // both rows. Rows that already hold the new relation are left alone, which spares
                // the view a needless replacement.
                for (int row = 0; row < members_.rowCount(); ++row) {
                    QVariantMap record = members_.getDataAt(row).toMap();
                    if (record.value("memberid").toString() == memberid && record.value("isfocus") != isfocus) {
                        record["isfocus"] = isfocus;
                        members_.replaceAt(row, record);
                    }
                }
            });
}

MemberListScreen::~MemberListScreen() = default;

void MemberListScreen::getLiveDataPage(const PageRequest& request) {
    fetch_(api_, request.page(),
           {.context = this,
            .success =
                [this, request](const ZRUserSizedPage& reply) {
                    // A reply to a request that is no longer current must stop here: hideLoadMore
                    // below acts on the list itself, not on the request, and would end the paging
                    // of a newer load.
                    if (!request.isCurrent())
                        return;
                    QVariantList rows;
                    for (const ZRLiveUser& user : reply.list)
                        rows << profiles::memberRow(user);
                    // The rows go in before the check for the last page. With a limit of 20, a
                    // count of 16 is below 17 and ends the paging, while a count of 17 leaves it
                    // open.
                    request.deliver(rows, reply.total);
                    // A page well short of the server's page size is its last.
                    if (reply.count < reply.limit - 3)
                        members_.hideLoadMore();
                },
            .failure =
                [request](const ApiError& error) {
                    // The server reports an empty list as an error, so this code is sorted out
                    // first and never reaches the tip.
                    if (error.code == ApiError::EmptyList) {
                        request.deliverEmpty();
                        return;
                    }
                    const QString text = profiles::serverText(error);
                    if (!text.isEmpty())
                        ZRLiveTool::showTips(text);
                    // The request is failed whether or not there was a text to show. The text
                    // passed on is blank because the tip has already said what there was to say.
                    request.fail({});
                }});
}

void MemberListScreen::opened(const QVariant& record) {
    // The row is the map built by memberRow, so its "memberid" key has to stay the same in both
    // places.
    const QString memberid = record.toMap().value("memberid").toString();
    if (memberid.isEmpty() || !navigationStack())
        return;
    navigationStack()->push(new ZRLiveUserViewController(api_, memberid));
}

ZRLiveMyAttentionPeopleViewController::ZRLiveMyAttentionPeopleViewController(ZRLiveHttpClient& api,
                                                                             const QString& memberid, QObject* parent)
    : MemberListScreen(
          api,
          {.title = QStringLiteral("关注"),
           .emptyText = QStringLiteral("还未关注，快去寻找热门主播吧"),
           .emptyImage = QStringLiteral("ZRUserNoFollow")},
          [memberid](ZRLiveHttpClient& client, int page, const Callbacks<ZRUserSizedPage>& callbacks) {
              // The id is captured by value because the function is kept in fetch_ and runs again
              // for later pages, long after the constructor's argument is gone.
              client.getFollowUsersWithMemberid(memberid, page, callbacks);
          },
          parent) {}

// This is also where the first load comes from, since the constructor starts none.
void ZRLiveMyAttentionPeopleViewController::viewWillAppear() {
    // Back from a member's page, the list starts again: whom he follows may have changed there.
    members()->loadInitialData();
}

ZRLiveMyFanPeopleViewController::ZRLiveMyFanPeopleViewController(ZRLiveHttpClient& api, const QString& memberid,
                                                                 QObject* parent)
    : MemberListScreen(
          api,
          {.title = QStringLiteral("粉丝"),
           .emptyText = QStringLiteral("还没有粉丝，快去发直播吧"),
           .emptyImage = QStringLiteral("ZRUserNoLive")},
          [memberid](ZRLiveHttpClient& client, int page, const Callbacks<ZRUserSizedPage>& callbacks) {
              client.getUserFansWithMemberid(memberid, page, callbacks);
          },
          parent) {
    // Loaded once, here; coming back to this screen does not start the list again.
    members()->loadInitialData();
}
