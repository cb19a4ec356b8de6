#pragma once

#include "backend/store/Database.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

struct RoomMember;

/// Private messages between members. Each gets the server's id and is kept in the relay's SQLite file until its
/// recipient confirms that he keeps it; a member who is away gets what waits for him at his next login, oldest first.
/// The sender is always the member of the session that sent the frame.
///
/// The file is written on a thread of its own, so that the room server never waits for the disk. Ids are reserved in
/// the file a block at a time and never given again after a restart, so a message reaches its recipient at once,
/// before its row is written; its sender hears that it was accepted once it is in the file. A message whose id lies
/// beyond the reserved block (the writer is behind) reaches nobody before its row is written.
class PrivateMessageRelay {
public:
    struct Hooks {
        /// A member as others see him; nothing for one who does not exist, to whom nobody can write. Required.
        std::function<std::optional<RoomMember>(qint64 memberId)> lookupMember;
        /// Whether `owner` has blacklisted `member`; when absent, nobody has.
        std::function<bool(qint64 owner, qint64 member)> isBlacklisted;
        /// The viewer's relation to the other, as `isfocus` says it (0 none, 1 following, 2 each other, 3 followed
        /// only); when absent, 0.
        std::function<int(qint64 viewer, qint64 other)> relation;
    };

    /// The answer to a sender: the response code (1, or the refusal's) and its JSON body.
    struct Answer {
        std::uint16_t code = 1;
        QByteArray body;
    };

    /// Hands a pushed message to the connections of a member: false when he has none open.
    using Push = std::function<bool(qint64 memberId, const QByteArray& json)>;
    /// Hands an answer to the connections of a sender.
    using Reply = std::function<void(qint64 memberId, const Answer& answer)>;

    enum Refusal : std::uint16_t {
        BadMessage = 400,
        Blacklisted = 403,
        NotKept = 503,
    };

    /// Writes waiting at most; beyond them a message is refused rather than kept in memory without end.
    static constexpr std::size_t kMaxUnwritten = 10000;
    /// Ids are reserved in the file this many at a time; the next block once half of this one is given.
    static constexpr qint64 kReservedIds = 4096;

    /// Opens or creates the file and reads what still waits; throws StoreError when it cannot.
    PrivateMessageRelay(const QString& path, Hooks hooks);
    ~PrivateMessageRelay();
    PrivateMessageRelay(const PrivateMessageRelay&) = delete;
    PrivateMessageRelay& operator=(const PrivateMessageRelay&) = delete;

    void setPush(Push push) { push_ = std::move(push); }
    void setReply(Reply reply) { reply_ = std::move(reply); }

    /// A message that the signed-in `sender` sent. A refusal is answered at once; an accepted message is pushed to
    /// its recipient at once and answered through the reply once it is in the file. One that the sender sent before
    /// under the same `ackId` to the same recipient is answered as it was and pushed to nobody again.
    std::optional<Answer> take(qint64 sender, const QByteArray& json);
    /// The recipient's receipt: the message of that id is his and no longer waits.
    void acknowledge(qint64 member, const QByteArray& json);
    /// Pushes what waits for a member who has just logged in, in the order it was sent.
    void loggedIn(qint64 member);

    /// Messages kept for the member and not yet confirmed.
    qint64 waiting(qint64 member) const;
    /// Returns once everything taken so far is in the file; for tests and shutdown.
    void flush();

private:
    struct Log;

    QByteArray pushed(qint64 id, const QString& body) const;
    /// Hands a write to the writer's thread.
    template <typename Job>
    void queue(Job job);

    Hooks hooks_;
    Push push_;
    Reply reply_;
    /// What waits for each recipient, by id: the file's rows not yet confirmed.
    std::map<qint64, std::map<qint64, QString>> waiting_;
    /// Taken and not yet in the file.
    std::set<qint64> unwritten_;
    /// Of those, the ones beyond the reserved ids: pushed once the file has them.
    std::set<qint64> held_;
    /// The last id that the file has reserved, and whether the next block is being written.
    qint64 reserved_ = 0;
    bool reserving_ = false;
    /// Every kept message by its sender's key: sender, recipient and the sender's reference.
    using SenderKey = std::tuple<qint64, qint64, QString>;
    struct Taken {
        qint64 id = 0;
        qint64 created = 0;
    };
    std::map<SenderKey, Taken> taken_;
    qint64 nextId_ = 1;
    /// Lives on the relay's thread; the file's answers come back through it.
    QObject context_;
    std::shared_ptr<Log> log_;
    std::jthread writer_;
};
