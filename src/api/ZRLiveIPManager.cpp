/*
 * Hands out the publish addresses of one live in turn, starting with hosts from a scheduling query
 * and ending with the record's own rtmpurl. The first request runs the query and later ones step
 * through the list, while a repeat request starts a new query. Replies carry the generation they
 * were started with, so one overtaken by a newer query changes nothing.
 */
#include "api/ZRLiveIPManager.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveAppEnvironment.h"

namespace {

/// rtmp://<host>/<application>/<stream> on another host.
QString onHost(const QString& rtmpurl, const QString& host) {
    QUrl url(rtmpurl);
    const qsizetype colon = host.lastIndexOf(':');
    if (colon > 0) {
        url.setHost(host.left(colon));
        url.setPort(host.mid(colon + 1).toInt());
    } else {
        url.setHost(host);
        // -1 unsets the port, so one in the original rtmpurl isn't carried over to the new host.
        url.setPort(-1);
    }
    return url.toString();
}

} // namespace

ZRLiveIPManager::ZRLiveIPManager(const ZRLiveModel& live, QObject* parent) : QObject(parent), rtmpurl_(live.rtmpurl) {
    if (!rtmpurl_.isEmpty())
        addresses_ << rtmpurl_;
}

void ZRLiveIPManager::getChinaNetCenterRtmpWithBlock(const Answer& answer) {
    if (!scheduled_)
        schedule(answer);
    else
        answerNext(answer);
}

void ZRLiveIPManager::reGetChinaNetCenterRtmpWithBlock(const Answer& answer) {
    scheduled_ = false;
    schedule(answer);
}

void ZRLiveIPManager::schedule(const Answer& answer) {
    // Set before the reply arrives, so a get call made meanwhile takes the next address of the
    // present list and starts no second query.
    scheduled_ = true;
    const int generation = ++generation_;
    const bool useCdn =
        !rtmpurl_.isEmpty() && ZRLiveHttpClient::hasSharedInstance() &&
        !(ZRLiveAppEnvironment::hasSharedInstance() && ZRLiveAppEnvironment::sharedInstance().doNotUseChinaNetIP());
    if (!useCdn) {
        next_ = 0;
        answerNext(answer);
        return;
    }
    ZRLiveHttpClient::sharedInstance().schedulePublishAddresses(
        rtmpurl_, {.context = this,
                   .success =
                       [this, answer, generation](const QStringList& hosts) {
                           // A newer schedule() has taken over and brings its own answer, so this
                           // reply must not touch the list or the turn.
                           if (generation != generation_)
                               return;
                           addresses_.clear();
                           for (const QString& host : hosts)
                               if (const QString address = onHost(rtmpurl_, host); !addresses_.contains(address))
                                   addresses_ << address;
                           // The own address goes last even when the query returned it too. Hosts
                           // A and B give A, B, own, and then A again.
                           addresses_.removeAll(rtmpurl_);
                           addresses_ << rtmpurl_;
                           next_ = 0;
                           answerNext(answer);
                       },
                   .failure =
                       [this, answer, generation](const ApiError&) {
                           if (generation == generation_)
                               answerNext(answer);
                       }});
}

void ZRLiveIPManager::answerNext(const Answer& answer) {
    // Without an rtmpurl the list stays empty and the answer is never called.
    if (addresses_.isEmpty() || !answer)
        return;
    if (next_ >= addresses_.size())
        next_ = 0;
    const QString address = addresses_.at(next_++);
    // Queued even when the address is already known, so the caller's code finishes first. The
    // address is captured by value because the list may be rebuilt before then, and with this as
    // context a destroyed manager drops the call.
    QMetaObject::invokeMethod(
        this, [answer, address] { answer(address); }, Qt::QueuedConnection);
}
