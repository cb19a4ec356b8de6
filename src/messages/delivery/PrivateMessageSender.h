#pragma once

#include "messages/delivery/PrivateMessageWriter.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

/// Sends what the signed-in member writes to one partner: stores it through the writer, hands its text to the room
/// channel and follows it to the server's answer. An answer that accepts it leaves it sent and records the server's
/// id; a refusal, a channel that would not take it, or no answer within the time-out marks it failed. An answer that
/// comes after the time-out still settles it as sent, since the server kept it. A message whose answer a former run
/// never heard is sent again under the same reference, which the server keeps once; so is one that this run marked
/// failed for want of an answer, at the channel's next sign-in, and it turns sent when the server accepts it: the
/// server may have delivered it and then stopped before keeping it.
struct ZRLiveLoginUser;

class PrivateMessageSender : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kAnswerTimeout{10};

    /// `sendChat` hands a message's text to the channel: true when it went out.
    PrivateMessageSender(PrivateMessageWriter& writer, std::function<bool(const QString& json)> sendChat,
                         QObject* parent = nullptr);

    /// Completes, stores and sends the message; it comes back as stored (with its row id and send state).
    /// Nothing when no member is signed in or the partner has no id.
    std::optional<CLMessage> send(CLMessage message, const CLUser& partner, qint64 partnerRelation);

    /// The server's answer, as the channel reports it.
    void answered(const QString& json, bool accepted);

    /// Sends again, under their own references, the signed-in member's messages that no answer settled, those that
    /// still wait for one included; for a channel that has just signed in.
    void resendUnanswered();

    /// Messages still waiting for an answer.
    std::size_t waiting() const;

signals:
    /// A message's send state changed after it was stored: `partner` and its in-room row id.
    void sendStateChanged(const QString& partner, qint64 rowId, quint64 sendState);

private:
    struct Pending {
        PrivateMessageWriter::Stored where;
        ZRLiveTimer timeout;
        /// The text that went out, for a new connection.
        QString json;
        /// Marked failed when no answer came before: an acceptance turns it sent again.
        bool failedBefore = false;
    };
    /// Hands the text to the channel and waits for its answer; false when the channel would not take it.
    bool dispatch(const PrivateMessageWriter::Stored& where, const QString& ackId, const QString& json,
                  bool failedBefore = false);
    /// Starts, or starts again, the wait for a message's answer.
    void arm(const std::pair<QString, QString>& key, const std::shared_ptr<Pending>& pending);
    /// Sends again the member's messages that this run marked failed because no answer came.
    void resendTimedOut(const ZRLiveLoginUser& user);
    /// An accepting answer for a message that no longer waits: its row turns sent when it is the member's own
    /// message of that reference and holds no server id yet.
    void settleLate(const QString& partner, const QString& ackId, const QString& serverId);
    void settle(const PrivateMessageWriter::Stored& where, quint64 sendState);

    PrivateMessageWriter& writer_;
    std::function<bool(const QString&)> sendChat_;
    /// By partner and reference; a message sent again while it waits still waits once.
    std::map<std::pair<QString, QString>, std::deque<std::shared_ptr<Pending>>> pending_;
    /// Messages that this run marked failed when no answer came, by member, partner and in-room row id.
    std::set<std::tuple<QString, QString, qint64>> timedOut_;
};
