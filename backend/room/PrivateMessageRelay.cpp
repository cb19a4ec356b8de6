#include "backend/room/PrivateMessageRelay.h"

#include "backend/room/RoomServer.h"
#include "platform/Clock.h"
#include "platform/HandOver.h"
#include "platform/ThreadReaper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>
#include <variant>

Q_LOGGING_CATEGORY(lcPrivate, "chengyutai.backend.private")

namespace {

constexpr auto kSchema = R"(
CREATE TABLE IF NOT EXISTS private_messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sender INTEGER NOT NULL,
    recipient INTEGER NOT NULL,
    body TEXT NOT NULL,
    created INTEGER NOT NULL,
    delivered INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS private_waiting ON private_messages (recipient, delivered, id);
CREATE TABLE IF NOT EXISTS private_reserved_ids (
    slot INTEGER PRIMARY KEY CHECK (slot = 1),
    up_to INTEGER NOT NULL
);
)";

/// The sender's reference keys his message: one he sends again is kept once. Files of before it have the column
/// added, empty in their old rows, which no key holds.
constexpr auto kSenderKey = R"(
CREATE UNIQUE INDEX IF NOT EXISTS private_sender_key ON private_messages (sender, recipient, ack_id)
    WHERE ack_id <> '';
)";

/// Member ids come as texts in the message format, and as numbers from some clients.
std::optional<qint64> memberIdOf(const QJsonValue& value) {
    bool ok = false;
    const qint64 id = value.isDouble() ? static_cast<qint64>(value.toDouble()) : value.toString().toLongLong(&ok);
    if (value.isDouble())
        ok = value.toDouble() == static_cast<double>(id);
    return ok && id > 0 ? std::optional(id) : std::nullopt;
}

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

struct Insert {
    qint64 id = 0;
    qint64 sender = 0;
    qint64 recipient = 0;
    QString body;
    qint64 created = 0;
    QString ackId;
    /// Its id lies beyond what the file has reserved: it reaches nobody before its row is written.
    bool held = false;
    /// What the sender hears once the row is in the file.
    PrivateMessageRelay::Answer accepted;
    PrivateMessageRelay::Answer refused;
};

struct Delivered {
    qint64 id = 0;
};

/// Ids up to this one are never given again, whatever the file holds after a crash.
struct Reserve {
    qint64 upTo = 0;
};

using Job = std::variant<Insert, Delivered, Reserve>;

/// Quiet after which the log is moved into the file, and the writes after which it is in any case.
constexpr auto kQuietBeforeCheckpoint = std::chrono::seconds(1);
constexpr int kWritesBetweenCheckpoints = 50000;
/// Writes gather for this long after the first, or up to this many, and go to the disk in one transaction: a busy
/// relay waits for the disk a few times a second rather than once a message, and wakes its writer as seldom.
constexpr auto kGatherWrites = std::chrono::milliseconds(50);
constexpr std::size_t kWritesPerTransaction = 256;
constexpr int kWriterNiceness = 10;
/// After a failed write, the messages that may have gone out already are written again after this pause.
constexpr auto kRetryAfterFailure = std::chrono::seconds(1);

void writeReserved(backend::Database& db, qint64 upTo) {
    db.prepare("INSERT INTO private_reserved_ids (slot, up_to) VALUES (1, ?1) "
               "ON CONFLICT (slot) DO UPDATE SET up_to = max(up_to, excluded.up_to)")
        .bind(upTo)
        .run();
}

} // namespace

/// The writer's queue, shared with its thread, which owns a connection of its own.
struct PrivateMessageRelay::Log {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<Job> jobs;
    bool busy = false;
    bool stopping = false;
};

PrivateMessageRelay::PrivateMessageRelay(const QString& path, Hooks hooks)
    : hooks_(std::move(hooks)), log_(std::make_shared<Log>()) {
    {
        backend::Database db(path);
        db.transaction([&] {
            db.exec(kSchema);
            if (db.number("SELECT count(*) FROM pragma_table_info('private_messages') WHERE name = 'ack_id'") == 0)
                db.exec("ALTER TABLE private_messages ADD COLUMN ack_id TEXT NOT NULL DEFAULT ''");
            db.exec(kSenderKey);
        });
        backend::Statement rows =
            db.prepare("SELECT id, recipient, body FROM private_messages WHERE delivered = 0 ORDER BY id");
        while (rows.next())
            waiting_[rows.integer(1)][rows.integer(0)] = rows.text(2);
        backend::Statement keyed =
            db.prepare("SELECT sender, recipient, ack_id, id, created FROM private_messages WHERE ack_id <> ''");
        while (keyed.next())
            taken_[{keyed.integer(0), keyed.integer(1), keyed.text(2)}] = {keyed.integer(3), keyed.integer(4)};
        // Ids that a former run reserved may have reached recipients before their rows were written: none is
        // given again.
        nextId_ = 1 + std::max(db.number("SELECT coalesce(max(id), 0) FROM private_messages"),
                               db.number("SELECT coalesce(max(up_to), 0) FROM private_reserved_ids"));
        reserved_ = nextId_ + kReservedIds - 1;
        writeReserved(db, reserved_);
    }
    writer_ = std::jthread([log = log_, path, context = &context_, this] {
        // The writer yields to the thread that relays: keeping a message waits, delivering it does not.
        if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWriterNiceness) != 0)
            qCDebug(lcPrivate) << "the message writer keeps its priority";
        std::optional<backend::Database> db;
        int uncheckpointed = 0;
        const auto checkpoint = [&] {
            try {
                db->exec("PRAGMA wal_checkpoint(PASSIVE)");
                uncheckpointed = 0;
            } catch (const backend::StoreError& failure) {
                qCWarning(lcPrivate) << "the message log could not be moved into its file:" << failure.what();
            }
        };
        std::unique_lock lock(log->mutex);
        while (true) {
            // Moving the log into the file waits for the disk, so it waits for a quiet moment too.
            const bool woken =
                log->wake.wait_for(lock, kQuietBeforeCheckpoint, [&] { return log->stopping || !log->jobs.empty(); });
            if (!woken || (log->jobs.empty() && uncheckpointed > 0)) {
                if (db && uncheckpointed > 0) {
                    lock.unlock();
                    checkpoint();
                    lock.lock();
                }
                if (log->stopping && log->jobs.empty())
                    break;
                continue;
            }
            if (log->jobs.empty())
                break;
            if (!log->stopping)
                log->wake.wait_for(lock, kGatherWrites,
                                   [&] { return log->stopping || log->jobs.size() >= kWritesPerTransaction; });
            std::deque<Job> batch = std::exchange(log->jobs, {});
            log->busy = true;
            lock.unlock();
            bool kept = false;
            try {
                if (!db) {
                    db.emplace(path);
                    db->exec("PRAGMA wal_autocheckpoint = 0");
                }
                db->transaction([&] {
                    for (const auto& job : batch) {
                        if (const auto* insert = std::get_if<Insert>(&job))
                            db->prepare("INSERT INTO private_messages (id, sender, recipient, body, created, ack_id) "
                                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                                .bind(insert->id, insert->sender, insert->recipient, insert->body, insert->created,
                                      insert->ackId)
                                .run();
                        else if (const auto* delivered = std::get_if<Delivered>(&job))
                            db->prepare("UPDATE private_messages SET delivered = 1 WHERE id = ?1")
                                .bind(delivered->id)
                                .run();
                        else
                            writeReserved(*db, std::get<Reserve>(job).upTo);
                    }
                });
                kept = true;
                uncheckpointed += int(batch.size());
                if (uncheckpointed >= kWritesBetweenCheckpoints)
                    checkpoint();
            } catch (const backend::StoreError& failure) {
                qCWarning(lcPrivate) << "private messages could not be kept:" << failure.what();
            }
            // A message under a reserved id may have reached its recipient already: it is not refused but written
            // again, after a pause, with its receipt and whatever else came after it. One that was held back, and a
            // reservation, is given up: nobody has the message, and the next block is asked for again.
            std::deque<Job> retried;
            if (!kept)
                for (const auto& job : batch) {
                    const auto* insert = std::get_if<Insert>(&job);
                    if ((insert && !insert->held) || std::holds_alternative<Delivered>(job))
                        retried.push_back(job);
                }
            lock.lock();
            log->busy = false;
            if (!log->stopping && !retried.empty()) {
                log->jobs.insert(log->jobs.begin(), std::make_move_iterator(retried.begin()),
                                 std::make_move_iterator(retried.end()));
                log->wake.wait_for(lock, kRetryAfterFailure, [&] { return log->stopping; });
            }
            // Answers go back to the relay's thread; none once it is going.
            // What an answer carries is moved out of the batch, so that only the relay's thread holds it and lets it
            // go.
            if (!log->stopping)
                for (auto& job : batch) {
                    if (const auto* reserve = std::get_if<Reserve>(&job)) {
                        handOver(context, [this, kept, upTo = reserve->upTo] {
                            reserving_ = false;
                            if (kept)
                                reserved_ = std::max(reserved_, upTo);
                        });
                        continue;
                    }
                    auto* insert = std::get_if<Insert>(&job);
                    if (!insert || (!kept && !insert->held))
                        continue;
                    handOver(context,
                             [this, kept, id = insert->id, sender = insert->sender, recipient = insert->recipient,
                              body = std::move(insert->body), ackId = std::move(insert->ackId), held = insert->held,
                              answer = std::move(kept ? insert->accepted : insert->refused)] {
                                 unwritten_.erase(id);
                                 held_.erase(id);
                                 if (!kept) {
                                     if (auto found = waiting_.find(recipient); found != waiting_.end())
                                         found->second.erase(id);
                                     taken_.erase({sender, recipient, ackId});
                                 }
                                 if (reply_)
                                     reply_(sender, answer);
                                 // A held message goes out now that the file keeps it.
                                 if (kept && held && push_)
                                     push_(recipient, pushed(id, body));
                             });
                }
            log->drained.notify_all();
        }
    });
}

PrivateMessageRelay::~PrivateMessageRelay() {
    {
        const std::lock_guard lock(log_->mutex);
        log_->stopping = true;
    }
    log_->wake.notify_all();
    // What was taken is written before the thread ends; the reaper waits for that, not the relay's thread.
    ThreadReaper::shared().retire(std::move(writer_));
}

std::optional<PrivateMessageRelay::Answer> PrivateMessageRelay::take(qint64 sender, const QByteArray& json) {
    QJsonObject message = QJsonDocument::fromJson(json).object();
    // The sender's own reference, so that he can tell which of his messages an answer is about.
    const QJsonObject reference{{"ackId", message["ackId"].toString()}, {"to", message["to"]}};
    const auto refusal = [&](std::uint16_t code, const QString& reason) {
        QJsonObject body = reference;
        body["reason"] = reason;
        return Answer{code, compact(body)};
    };
    const std::optional<qint64> recipient = memberIdOf(message["to"]);
    if (message.isEmpty() || !recipient || *recipient == sender)
        return refusal(BadMessage, QStringLiteral("收信人不正确"));
    const std::optional<RoomMember> to = hooks_.lookupMember(*recipient);
    const std::optional<RoomMember> from = hooks_.lookupMember(sender);
    if (!to || !from)
        return refusal(BadMessage, QStringLiteral("收信人不存在"));
    if (hooks_.isBlacklisted && hooks_.isBlacklisted(*recipient, sender))
        return refusal(Blacklisted, QStringLiteral("对方已将你拉黑，无法发送私信"));
    // One the sender sends again, because its answer never reached him, gets the same answer and goes to nobody
    // again; while it is still being written, the writer's answer is his.
    const QString ackId = message["ackId"].toString();
    const SenderKey key{sender, *recipient, ackId};
    if (const auto known = ackId.isEmpty() ? taken_.end() : taken_.find(key); known != taken_.end()) {
        if (unwritten_.contains(known->second.id))
            return std::nullopt;
        QJsonObject accepted = reference;
        accepted["msgid"] = QString::number(known->second.id);
        accepted["createtime"] = QString::number(known->second.created);
        return Answer{1, compact(accepted)};
    }
    {
        const std::lock_guard lock(log_->mutex);
        if (log_->jobs.size() >= kMaxUnwritten)
            return refusal(NotKept, QStringLiteral("私信暂时无法发送"));
    }

    // Who sent it and how he looks are the server's to say, never the text's.
    message["from"] = QString::number(sender);
    message["to"] = QString::number(*recipient);
    message["nickname"] = from->nickname;
    message["avatar"] = from->avatar;
    message["level"] = QString::number(from->level);
    message["ytypevt"] = QString::number(from->ytypevt);
    message["isAck"] = QStringLiteral("0");
    const qint64 created = Clock::sharedInstance().now().toSecsSinceEpoch();
    message["createtime"] = QString::number(created);
    message["isfocus"] = QString::number(hooks_.relation ? hooks_.relation(*recipient, sender) : 0);
    const QString body = QString::fromUtf8(compact(message));
    const qint64 id = nextId_++;
    // The next block is reserved while half of this one is left, so that a busy relay seldom runs past it.
    if (!reserving_ && nextId_ + kReservedIds / 2 > reserved_) {
        reserving_ = true;
        queue(Reserve{std::max(reserved_, nextId_) + kReservedIds});
    }
    const bool held = id > reserved_;
    waiting_[*recipient][id] = body;
    unwritten_.insert(id);
    if (held)
        held_.insert(id);
    if (!ackId.isEmpty())
        taken_[key] = {id, created};

    QJsonObject accepted = reference;
    accepted["msgid"] = QString::number(id);
    accepted["createtime"] = QString::number(created);
    // A reserved id is never given again, so the message goes out before its row is written; the sender hears that
    // it was accepted once it is. After a crash in between, he sends it again under his reference, and the
    // recipient, who keeps that reference too, stores it once.
    if (!held && push_)
        push_(*recipient, pushed(id, body));
    queue(Insert{id, sender, *recipient, body, created, ackId, held, Answer{1, compact(accepted)},
                 refusal(NotKept, QStringLiteral("私信暂时无法发送"))});
    return std::nullopt;
}

void PrivateMessageRelay::acknowledge(qint64 member, const QByteArray& json) {
    const std::optional<qint64> id = memberIdOf(QJsonDocument::fromJson(json).object()["msgid"]);
    const auto found = waiting_.find(member);
    // Only the recipient can confirm his own message.
    if (!id || found == waiting_.end() || found->second.erase(*id) == 0)
        return;
    if (found->second.empty())
        waiting_.erase(found);
    queue(Delivered{*id});
}

template <typename Job>
void PrivateMessageRelay::queue(Job job) {
    bool wake = false;
    {
        const std::lock_guard lock(log_->mutex);
        // The writer waits for the first job of a batch, and for a full one; the rest only join it.
        wake = log_->jobs.empty() || log_->jobs.size() + 1 >= kWritesPerTransaction;
        log_->jobs.emplace_back(std::move(job));
    }
    if (wake)
        log_->wake.notify_one();
}

void PrivateMessageRelay::loggedIn(qint64 member) {
    const auto found = waiting_.find(member);
    if (!push_ || found == waiting_.end())
        return;
    for (const auto& [id, body] : found->second)
        if (!held_.contains(id) && !push_(member, pushed(id, body)))
            return;
}

qint64 PrivateMessageRelay::waiting(qint64 member) const {
    const auto found = waiting_.find(member);
    return found == waiting_.end() ? 0 : qint64(found->second.size());
}

void PrivateMessageRelay::flush() {
    std::unique_lock lock(log_->mutex);
    log_->drained.wait(lock, [&] { return log_->jobs.empty() && !log_->busy; });
}

QByteArray PrivateMessageRelay::pushed(qint64 id, const QString& body) const {
    QJsonObject message = QJsonDocument::fromJson(body.toUtf8()).object();
    message["msgid"] = QString::number(id);
    return compact(message);
}
