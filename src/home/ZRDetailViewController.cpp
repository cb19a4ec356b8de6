/*
 * Runs a post's detail page: it loads the post and its comments, and takes each comment through
 * sending, failing, re-sending and deleting. A comment is a QVariantMap row in comments_, built by
 * rowFor from a server record or by publish as a local echo, and both kinds carry the same keys.
 * Replies look their row up again through rowOf, because indexes shift while a request runs. post_
 * feeds the header and the comment count, so a change to it is followed by postChanged. The view
 * asks actionsFor or sheetFor what a row offers, and choose checks that again before acting.
 */
#include "home/ZRDetailViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "platform/DeviceFacts.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "shell/ZRUmeng.h"
#include "social/FeedCard.h"
#include "ui_kit/text/ZRRichTextView.h"
#include "ui_kit/theme/Theme.h"

#include <QFontMetricsF>

namespace {

const QString kSending = QStringLiteral("发送中");
const QString kSendFailed = QStringLiteral("发送失败");
// This text and the two below are both the labels on the sheet and the values that choose
// compares, so they must stay distinct from one another.
const QString kResend = QStringLiteral("重新发送");
const QString kDelete = QStringLiteral("删除评论");
const QString kReply = QStringLiteral("回复评论");

PagedListModel::Policy commentPolicy() {
    return {.emptyText = QStringLiteral(" 赶紧成为第一个评论者")};
}

/// A comment row's measures, taken once when it enters the list: the time at the right, the text between the
/// nickname's left edge and the time, and the row as high as the text needs below the nickname (70 without text).
void measure(QVariantMap& row) {
    // Without a DeviceFacts instance the width falls back to 375. A time text 40 wide then leaves
    // the comment 375 - 65 - 10 - 40 - 12 = 248.
    const double screen = DeviceFacts::hasSharedInstance() ? DeviceFacts::sharedInstance().screenSize.width() : 375;
    const QString text = row.value("text").toString();
    // The measures depend on the time text as well as the comment, so a row whose time changes has
    // to be measured again, as publish does for a failed echo.
    const double time = QFontMetricsF(Theme::font(12)).horizontalAdvance(row.value("time").toString());
    const double width = screen - 65 - 10 - time - 12;
    // The row height follows from the width above: a text 18 high gives 18 + 1 + 36 + 12 = 67.
    const int height = ZRRichTextView::getRichTextViewHeightWithText(text, width, Theme::font(15)) + 1 + 36 + 12;
    row.insert("timeWidth", time + 2);
    row.insert("contentWidth", width);
    row.insert("rowHeight", height > 0 ? height : 70);
    row.insert("richText", ZRRichTextView::styledTextOf(ZRRichTextView::parse(text)));
}

// Empty when nobody is logged in. Callers test for that before comparing, or a record without a
// memberid would pass for the viewer's own.
QString viewerId() {
    const auto user = ZRLiveLoginUser::loginUser();
    return user ? user->memberid : QString();
}

} // namespace

ZRDetailViewController::ZRDetailViewController(ZRLiveHttpClient& api, const QString& scid, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "PostDetailView.qml"), parent), api_(api),
      comments_(commentPolicy(), [this](const PageRequest& request) { getComments(request); }), actions_(api, nullptr) {
    setTitle(QStringLiteral("详情页"));
    // Has to be set before loadInitialData below, since getComments asks for both the post and its
    // comments by this id.
    post_.scid = scid;
    // Holds until loadPost brings the real record; deletePost reads 1 as a photo.
    post_.type = 1;
    actions_.setDetailSubview(true);
    // The like is counted here without asking the server again; the next loadPost replaces the
    // number with the server's.
    connect(&actions_, &FeedItemActions::liked, this, [this](const QString& scid) {
        if (scid == post_.scid) {
            ++post_.praise_count;
            emit postChanged();
        }
    });
    comments_.loadInitialData();
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::homePostDeleted, this,
            [this](const QString& deleted) {
                // Only this post's page closes.
                if (deleted == post_.scid)
                    dismiss();
            });
    // Its text edited, from this page's menu or elsewhere: the header shows what the server now holds.
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::homePostEdited, this,
            [this](const QString& edited) {
                if (edited == post_.scid)
                    loadPost();
            });
}

// Replaces the whole record, so counts adjusted locally since the last load give way to the
// server's. When the request fails, the header keeps what it had.
void ZRDetailViewController::loadPost() {
    api_.getPictureDetailWithScid(post_.scid, {.context = this, .success = [this](const ZRLiveModel& post) {
                                                   post_ = post;
                                                   emit postChanged();
                                               }});
}

// False for a logged-out viewer, and computed from post_, so its value can change when loadPost
// replies.
bool ZRDetailViewController::isOwnPost() const {
    const QString viewer = viewerId();
    return !viewer.isEmpty() && post_.memberid == viewer;
}

void ZRDetailViewController::deletePost() {
    if (!isOwnPost())
        return;
    // Copied, because the signal below leads to this page's dismiss and its argument should not be
    // a reference into post_.
    const QString scid = post_.scid;
    const bool photo = post_.type == 1;
    auto& centre = ZRLiveNotificationCenter::sharedInstance();
    // The notification centre is the context because this page closes before the reply comes; tied
    // to the page, the failure tip could be lost with it.
    api_.deletePost(scid, photo,
                    {.context = &centre, .failure = [](const ApiError& error) { ZRLiveTool::showTips(error.text()); }});
    emit centre.homePostDeleted(scid);
}

ZRDetailViewController::~ZRDetailViewController() = default;

void ZRDetailViewController::clickIcon(int row) {
    const QString memberid = comments_.getDataAt(row).toMap().value("memberid").toString();
    if (!memberid.isEmpty())
        ZRLiveAppEnvironment::sharedInstance().open(route::UserPage{memberid});
}

QVariantMap ZRDetailViewController::post() const {
    return feed_card::card(post_);
}

// An unchanged text emits nothing, so a view that writes back what it was just given does not set
// off another round. The signal also renews canSend.
void ZRDetailViewController::setDraft(const QString& text) {
    if (text != draft_) {
        draft_ = text;
        emit draftChanged();
    }
}

void ZRDetailViewController::getComments(const PageRequest& request) {
    // Loading the first page loads the post too, so a refresh of the list brings the header and
    // its comment count up to date.
    if (request.page() == comments_.policy().basePageIndex)
        loadPost();
    api_.getCommentList(request.page(), post_.scid,
                        {.context = this,
                         .success =
                             [this, request](const ZRCommentPage& reply) {
                                 const bool first = request.page() == comments_.policy().basePageIndex;
                                 QVariantList rows;
                                 // If a page held 20 comments and one was sent from here, the
                                 // server's page 2 would begin with the last comment of page 1;
                                 // rowOf finds it and it is left out. A comment without an id
                                 // cannot be matched, so it is kept.
                                 for (const ZRCommentModel& comment : reply.list) {
                                     // Comments sent from this page since the first page came push the server's
                                     // pages along, so a later page may begin with one already held.
                                     if (first || comment.commentId.isEmpty() || rowOf(comment.commentId) < 0)
                                         rows << rowFor(comment);
                                 }
                                 // An empty later page ends the list by naming the rows already
                                 // held as the total: with 37 rows held, the total becomes 37 even
                                 // if the server counts more.
                                 request.deliver(rows,
                                                 reply.list.isEmpty() && !first ? comments_.rowCount() : reply.total);
                             },
                         .failure =
                             [request](const ApiError& error) {
                                 // A server-kind error on page 1 is delivered as an empty list, so
                                 // the policy's invitation to comment can show instead of an
                                 // error.
                                 if (error.kind == ApiError::Kind::Server && request.page() == 1)
                                     request.deliver({}, 0); // no comments yet
                                 else
                                     request.fail({});
                             }});
}

// Builds the row for a server record. A createtime of 0 or less reads "刚刚". The shown text carries
// the answered name, so "hi" answering Ann reads "回复@Ann :hi", while content stays without that
// prefix for sentRow and resend to use.
QVariantMap ZRDetailViewController::rowFor(const ZRCommentModel& comment) const {
    const QString time = comment.createtime > 0 ? ZRLiveTool::convertTime(static_cast<double>(comment.createtime))
                                                : QStringLiteral("刚刚");
    QVariantMap row{{"key", comment.commentId},
                    {"commentId", comment.commentId},
                    {"memberid", comment.memberid},
                    {"nickname", comment.nickname},
                    {"avatar", comment.avatar},
                    {"content", comment.content},
                    {"replyTo", comment.reply_nickname},
                    {"text", comment.reply_nickname.isEmpty()
                                 ? comment.content
                                 : QStringLiteral("回复@%1 :").arg(comment.reply_nickname) + comment.content},
                    {"answering", QString()},
                    {"time", time},
                    {"sending", false},
                    {"failed", false}};
    measure(row);
    return row;
}

// Fills the gaps in the reply from the echo, then builds the row through rowFor, so a sent comment
// looks like a loaded one.
QVariantMap ZRDetailViewController::sentRow(const QVariantMap& echo, const ZRCommentModel& reply) const {
    // The server took the comment; what its reply leaves out, the echo already shows.
    ZRCommentModel comment = reply;
    // Only empty fields are filled. The time is not among them: the echo's says "发送中", and rowFor
    // writes "刚刚" when the reply names no createtime.
    const auto orEcho = [&echo](QString& field, const char* key) {
        if (field.isEmpty())
            field = echo.value(key).toString();
    };
    orEcho(comment.memberid, "memberid");
    orEcho(comment.nickname, "nickname");
    orEcho(comment.avatar, "avatar");
    orEcho(comment.content, "content");
    QVariantMap row = rowFor(comment);
    // The row keeps its local key although the server has now given it an id, so its identity
    // holds across the send. Deleting goes by commentId instead.
    row.insert("key", echo.value("key"));
    if (comment.commentId.isEmpty())
        row.insert("answering", echo.value("answering"));
    return row;
}

// Searches from the top and gives -1 when no row has the key. The index holds only until the list
// next changes, so look it up right before use.
int ZRDetailViewController::rowOf(const QString& key) const {
    const QVariantList& rows = comments_.rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).toMap().value("key").toString() == key)
            return i;
    return -1;
}

void ZRDetailViewController::insertRow(int at, const QVariantMap& row) {
    // The row joins the pages held: the last page loaded and the total follow it, so loading more goes on from there.
    comments_.insertAt(at, row);
}

void ZRDetailViewController::sendDraft() {
    QString content = draft_.trimmed();
    // A logged-out viewer's draft is left in place, as nothing has been cleared yet.
    if (content.isEmpty() || !ZRLiveLoginUser::isLogin())
        return;
    setDraft({});
    // The answer is set up once; a send takes it and forgets it.
    const QString answering = std::exchange(answering_, QString());
    // The serial rises with each send, so keys stay distinct within the page: "local-1", then
    // "local-2". The reply handlers find the echo by this key.
    publish(content, answering, QStringLiteral("local-%1").arg(++localSerial_), false);
}

// Shows the comment at once as an echo, then sends it. On success the echo becomes the server's
// row, on failure a failed row that can be sent again. With again set, the key must belong to a
// row already in the list.
void ZRDetailViewController::publish(const QString& content, const QString& answering, const QString& key, bool again) {
    if (ZRUmeng::hasSharedInstance())
        ZRUmeng::umengEvent(QStringLiteral("UserComment"), {{"type", "picture"}});
    const auto user = ZRLiveLoginUser::loginUser();
    // The empty commentId marks a comment the server has not yet named; deleteComment relies on it
    // to tell that there is nothing to delete there.
    QVariantMap echo{{"key", key},
                     {"commentId", QString()},
                     {"memberid", user ? user->memberid : QString()},
                     {"nickname", user ? user->nickname : QString()},
                     {"avatar", user ? user->icon : QString()},
                     {"content", content},
                     {"replyTo", QString()},
                     {"text", content},
                     {"answering", answering},
                     {"time", kSending},
                     {"sending", true},
                     {"failed", false}};
    measure(echo);
    if (again) {
        comments_.replaceAt(rowOf(key), echo);
    } else {
        insertRow(0, echo);
        ++post_.comment_count; // a re-send is still the one comment
        emit postChanged();
    }
    api_.sendComment(post_.scid, content, answering,
                     {.context = this,
                      .success =
                          [this, key, echo](const ZRCommentModel& comment) {
                              // QSet::remove reports whether the key was held, so the mark is
                              // tested and cleared in one step.
                              if (deletedWhileSending_.remove(key)) {
                                  // Taken away while on its way: it goes now that it has an id.
                                  api_.deleteCommentWithId(comment.commentId, {.context = this});
                                  return;
                              }
                              comments_.replaceAt(rowOf(key), sentRow(echo, comment));
                          },
                      .failure =
                          [this, key, echo](const ApiError&) {
                              // The row has already gone and the send failed, so no failed row may
                              // be put back.
                              if (deletedWhileSending_.remove(key))
                                  return;
                              QVariantMap failed = echo;
                              failed.insert("time", kSendFailed);
                              failed.insert("sending", false);
                              failed.insert("failed", true);
                              // "发送失败" is a different text from "发送中", so the widths taken for the
                              // echo no longer hold.
                              measure(failed);
                              comments_.replaceAt(rowOf(key), failed);
                          }});
}

// One's own failed comment can only be sent again, and any other of one's own can only be deleted,
// even while it is being sent. Someone else's comment can be answered, and under one's own post
// also deleted.
QStringList ZRDetailViewController::actionsFor(int row) const {
    const QVariantMap comment = comments_.getDataAt(row).toMap();
    if (comment.isEmpty())
        return {};
    const QString viewer = viewerId();
    const bool own = !viewer.isEmpty() && comment.value("memberid").toString() == viewer;
    if (own)
        return {comment.value("failed").toBool() ? kResend : kDelete};
    if (!viewer.isEmpty() && post_.memberid == viewer)
        return {kReply, kDelete};
    return {kReply};
}

QVariantList ZRDetailViewController::sheetFor(int row) const {
    const QStringList actions = actionsFor(row);
    if (actions.isEmpty())
        return {};
    QVariantList sheet;
    for (const QString& action : actions)
        sheet << QVariantMap{{"title", action}, {"danger", action == kDelete}};
    // The cancel entry is not among actionsFor's results, so choose does nothing when given it.
    sheet << QVariantMap{{"title", QStringLiteral("取消")}, {"danger", false}};
    return sheet;
}

void ZRDetailViewController::choose(int row, const QString& action) {
    // The row may have changed while the sheet was open: once a failed comment is on its way
    // again, "重新发送" is no longer accepted for it.
    if (!actionsFor(row).contains(action))
        return;
    if (action == kResend)
        resend(row);
    else if (action == kDelete)
        deleteComment(row);
    else if (action == kReply)
        replayCommentWithComment(row);
}

void ZRDetailViewController::replayCommentWithComment(int row) {
    const QVariantMap comment = comments_.getDataAt(row).toMap();
    setReplayModel(
        {.commentId = comment.value("commentId").toString(), .nickname = comment.value("nickname").toString()});
}

void ZRDetailViewController::setReplayModel(const ZRCommentModel& comment) {
    // Without a name there is nothing to address, so both the draft and the answer already set up
    // stay as they are.
    if (comment.nickname.isEmpty())
        return;
    answering_ = comment.commentId;
    // Replaces whatever was typed before: for Ann the draft becomes "回复@Ann :".
    setDraft(QStringLiteral("回复@%1 :").arg(comment.nickname));
}

// Sends the raw content again under the same key, so publish replaces the failed row instead of
// adding one and leaves the count alone.
void ZRDetailViewController::resend(int row) {
    const QVariantMap comment = comments_.getDataAt(row).toMap();
    if (!comment.value("failed").toBool())
        return;
    // The answer it was keeps its id.
    publish(comment.value("content").toString(), comment.value("answering").toString(), comment.value("key").toString(),
            true);
}

// Takes the row away before asking the server. What follows depends on its state: one being sent
// is marked for later, a failed one is done with, and a published one is deleted by id.
void ZRDetailViewController::deleteComment(int row) {
    const QVariantMap comment = comments_.getDataAt(row).toMap();
    if (comment.isEmpty())
        return;
    const QString key = comment.value("key").toString();
    const QString id = comment.value("commentId").toString();
    comments_.removeAt(row);
    // This holds for a failed echo too, since publish counted it when it was first sent.
    --post_.comment_count;
    emit postChanged();
    if (comment.value("sending").toBool()) {
        // There is no id to delete by yet. The mark makes publish's success handler delete the
        // comment once the reply names it.
        deletedWhileSending_.insert(key);
        return;
    }
    if (id.isEmpty())
        return; // a failed echo was never published
    api_.deleteCommentWithId(id, {.context = this, .failure = [this, row, comment](const ApiError&) {
                                      // Not deleted after all: the comment comes back where it was.
                                      insertRow(row, comment);
                                      ++post_.comment_count;
                                      emit postChanged();
                                      ZRLiveTool::showTips(QStringLiteral("删除失败"));
                                  }});
}
