/*
 * Sends changes to the blacklist and the room controllers to the server and turns the reply into a
 * tip and a call of the caller's `done`. The four methods keep nothing between requests: the
 * member id and the callback travel inside the handlers, so requests for several members may
 * overlap without mixing. Refusals and failed requests share one path, which shows its tip first
 * and then reports false.
 */
#include "live_room/Moderation.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveTool.h"

namespace {

constexpr int kRefusedWithReason = 403;

void tip(const QString& text) {
    ZRLiveTool::showTips(text, std::chrono::seconds(1));
}

/// A refusal that says why shows the server's words; anything else the given text.
auto failure(Moderation::Done done, QString otherwise) {
    // The handler owns its copies, because it may run after the caller's arguments are gone. A
    // Server error with code 403 shows error.text(); a Server error with code 500, or an error of
    // another kind, shows `otherwise`.
    return [done = std::move(done), otherwise = std::move(otherwise)](const ApiError& error) {
        tip(error.kind == ApiError::Kind::Server && error.code == kRefusedWithReason ? error.text() : otherwise);
        done(false);
    };
}

} // namespace

// `http` is kept by reference and must outlive this object.
Moderation::Moderation(ZRLiveHttpClient& http, QString anchorId, QString scid, bool byAnchor, QObject* parent)
    : QObject(parent), http_(http), anchorId_(std::move(anchorId)), scid_(std::move(scid)), byAnchor_(byAnchor) {}

void Moderation::blacklist(const QString& memberId, const Done& done) {
    // The anchor parameter is empty when the anchor acts himself and holds his id when a room
    // controller acts.
    http_.blackListWithListString(memberId, anchorParameter(), scid_,
                                  {.context = this,
                                   .success =
                                       [memberId, done](const QStringList& confirmed) {
                                           // Only a reply that names the member confirms the change.
                                           const bool ok = confirmed.contains(memberId);
                                           if (ok)
                                               tip(QStringLiteral("该用户已被拉黑"));
                                           done(ok);
                                       },
                                   .failure = failure(done, QStringLiteral("请求失败"))});
}

// A successful reply counts as confirmation here whatever list it carries; the other three methods
// look for the member in it.
void Moderation::liftBlacklist(const QString& memberId, const Done& done) {
    http_.cancelBlackListWithListString(memberId, anchorParameter(), scid_,
                                        {.context = this,
                                         .success =
                                             [done](const QStringList&) {
                                                 tip(QStringLiteral("该用户拉黑已取消"));
                                                 done(true);
                                             },
                                         .failure = failure(done, QStringLiteral("请求失败"))});
}

void Moderation::makeController(const QString& memberId, const Done& done) {
    http_.addRoomControllers(memberId, scid_,
                             {.context = this,
                              .success =
                                  [memberId, done](const QStringList& confirmed) {
                                      // A request can succeed and still leave the member out of
                                      // the list; that is told as a failure and reported as false.
                                      const bool ok = confirmed.contains(memberId);
                                      tip(ok ? QStringLiteral("场控设置成功") : QStringLiteral("操作失败!"));
                                      done(ok);
                                  },
                              .failure = failure(done, QStringLiteral("操作失败!"))});
}

void Moderation::revokeController(const QString& memberId, const Done& done) {
    http_.cancelRoomController(memberId, scid_,
                               {.context = this,
                                .success =
                                    [memberId, done](const QStringList& confirmed) {
                                        const bool ok = confirmed.contains(memberId);
                                        tip(ok ? QStringLiteral("场控权限已取消") : QStringLiteral("操作失败!"));
                                        done(ok);
                                    },
                                .failure = failure(done, QStringLiteral("操作失败!"))});
}
