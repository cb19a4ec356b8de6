#include "messages/centre/MessageList.h"

#include "api/ZRLiveHttpClient.h"
#include "messages/centre/MessageRows.h"
#include "messages/centre/UnreadCounters.h"
#include "platform/DeviceFacts.h"
#include "shell/ZRLiveTool.h"

MessageListPolicy MessageListPolicy::detail(MessageKind kind) {
    switch (kind) {
    case MessageKind::Praises:
        return {.kind = kind, .emptyText = QStringLiteral("多给别人点赞，别人也会给你回赞哦！")};
    case MessageKind::Comments:
        return {.kind = kind, .emptyText = QStringLiteral("还没有评论哦！快去找到更多的小伙伴一起玩耍吧！")};
    case MessageKind::System:
        return {.kind = kind, .emptyText = QStringLiteral("还没有任何消息哦")};
    case MessageKind::NewFans:
        return {.kind = kind, .emptyText = QStringLiteral("快去找到更多的小伙伴一起玩耍吧！")};
    }
    return {.kind = kind};
}

MessageListPolicy MessageListPolicy::receivedComments() {
    // The comment pages clear the counter when they appear; their first page clears it again, since a reply to a
    // call sent before the server had read the list may have brought the old count back meanwhile.
    return {.kind = MessageKind::Comments,
            .emptyText = QStringLiteral("还没有消息哦"),
            .leastTotalForMore = 0,
            .endOnShortPage = true};
}

MessageList::MessageList(ZRLiveHttpClient& api, UnreadCounters* counters, MessageListPolicy policy, QObject* parent)
    : QObject(parent), api_(api), counters_(counters), policy_(std::move(policy)),
      pages_(
          {.emptyText = policy_.emptyText, .emptyImage = QStringLiteral("ZRNOFriendImage"), .emptyOnlyWhenSaid = true},
          [this](const PageRequest& request) { fetch(request); }) {}

MessageList::~MessageList() = default;

namespace {

int screenHeight() {
    return DeviceFacts::hasSharedInstance() ? DeviceFacts::sharedInstance().screenSize.height() : 667;
}

} // namespace

bool MessageList::emptyLineOnly() const {
    return screenHeight() <= kLineOnlyScreenHeight;
}

double MessageList::emptyPictureTop() const {
    return 0.35 * screenHeight();
}

void MessageList::fetch(const PageRequest& request) {
    api_.getUserMessageWithPage(request.page(), policy_.kind,
                                {.context = this,
                                 .success = [this, request](const ZRMessagePage& reply) { answer(request, reply); },
                                 .failure = [this, request](const ApiError& error) { fail(request, error); }});
}

void MessageList::answer(const PageRequest& request, const ZRMessagePage& reply) {
    // A page that a refresh replaced changes nothing, the new fans and the counter included.
    if (!request.isCurrent())
        return;
    const bool first = request.page() == pages_.policy().basePageIndex;
    QVariantList rows;
    for (const ZRMessageCommentModel& record : reply.actions)
        rows << message_rows::action(policy_.kind, record);
    for (const ZRMessageSystemModel& record : reply.system)
        rows << message_rows::system(record);
    for (const ZRDetailUserModel& record : reply.fans)
        rows << message_rows::fan(record);
    if (policy_.kind == MessageKind::NewFans) {
        // The first page says who is new; a later page adds those it names, so that none drop out on the way down.
        QVariantList fresh = first ? QVariantList() : newFans_;
        for (const ZRDetailUserModel& record : reply.newFans)
            fresh << message_rows::fan(record);
        if (fresh != newFans_) {
            newFans_ = fresh;
            emit newFansChanged();
        }
    }
    // The server's total counts the new fans too, which the paged rows leave out.
    const int total = reply.total - static_cast<int>(newFans_.size());
    request.deliver(rows, total);
    if (reply.total < policy_.leastTotalForMore || (policy_.endOnShortPage && reply.count < reply.limit - 3))
        pages_.hideLoadMore();
    if (first)
        clearCounter();
}

void MessageList::fail(const PageRequest& request, const ApiError& error) {
    if (!request.isCurrent())
        return;
    if (error.code == ApiError::EmptyList) {
        if (!newFans_.isEmpty()) {
            newFans_.clear();
            emit newFansChanged();
        }
        request.deliverEmpty();
        clearCounter();
        return;
    }
    // The rows stay as they were; the tip says why nothing new came.
    if (error.kind == ApiError::Kind::Server && !error.message.isEmpty())
        ZRLiveTool::showTips(error.message);
    else if (error.kind != ApiError::Kind::Server)
        ZRLiveTool::showTips(QStringLiteral("网络不给力，请稍后再试"));
    request.fail({});
}

void MessageList::clearCounter() {
    if (counters_ && policy_.clearsCounter)
        counters_->clear(policy_.kind);
}
