/*
 * Builds the whole server side in one process and wires its parts together. start() prepares the
 * data folder and keys, opens the stores, then starts the stream host, the room server and the API
 * in that order. The parts reach each other through areas_, which holds plain pointers and
 * addresses while this object owns them. An entry that depends on a running server is filled in
 * once that server has started. With the demo option, start() also seeds data, adds scripted
 * viewers to the lives and sets a timer by which they give gifts.
 */
#include "backend/process/Backend.h"

#include <QDir>
#include <QDirIterator>
#include <QLoggingCategory>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcBackend, "backend")

namespace {
constexpr std::chrono::milliseconds kScriptedGiftInterval = std::chrono::seconds(20);
// Gift ids of the demo catalogue.
constexpr qint64 kRose = 1;
constexpr qint64 kClap = 2;
} // namespace

namespace backend {

// The umask holds for the whole process, not just this folder: a file asked for with mode 0666
// comes out as 0600.
void keepPrivate(const QString& folder) {
    // What is made from now on is the owner's alone; what an earlier run left is made so too.
    ::umask(077);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        // Setting permissions follows a link, which would change a target that may lie outside the
        // folder.
        if (entry.isSymLink())
            continue;
        // Folders get all the owner's rights so that they can be entered; files keep just the
        // owner bits they had, so 0644 becomes 0600 and 0755 becomes 0700.
        QFile::setPermissions(entry.filePath(),
                              entry.isDir()
                                  ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  : entry.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
}

Backend::Backend(Options options, std::unique_ptr<StreamHost> streams)
    : options_(std::move(options)), streams_(std::move(streams)) {}

Backend::~Backend() {
    // The relay goes first, so that no stream outlives the servers that named it.
    if (streams_)
        streams_->stop();
}

// Each step relies on the ones before it. The first failure puts its reason in `error` and returns
// false, leaving what was already built in place until destruction.
bool Backend::start(QString* error) {
    const QString data = options_.dataFolder;
    if (data.isEmpty() || !QDir().mkpath(data)) {
        *error = QStringLiteral("cannot make the data folder \"%1\"").arg(data);
        return false;
    }
    // Comes before the keys and the databases are made, so that they are created under the
    // narrowed umask.
    keepPrivate(data);
    keys_ = Keys::loadOrCreate(options_.keysFile.isEmpty() ? data + "/keys.ini" : options_.keysFile, error);
    if (!keys_)
        return false;
    // Needed before the constructors below, as common_ is handed this path.
    areas_.filesFolder = data + "/files";
    try {
        accounts_ = std::make_unique<Accounts>(data, areas_, options_.sessionLife);
        social_ = std::make_unique<Social>(data, areas_);
        lives_ = std::make_unique<Lives>(data, areas_);
        wallet_ = std::make_unique<Wallet>(data, areas_);
        comments_ = std::make_unique<Comments>(data, areas_);
        common_ = std::make_unique<Common>(areas_.filesFolder, areas_, options_.readMessageInterval);
        web_ = std::make_unique<WebPages>(data, areas_);
    } catch (const StoreError& failure) {
        *error = QStringLiteral("store: %1").arg(failure.what());
        return false;
    }
    // The pointers are set once all these parts exist, so a part can use another through areas_
    // only from here on, not in its constructor.
    areas_.accounts = accounts_.get();
    areas_.social = social_.get();
    areas_.lives = lives_.get();
    areas_.wallet = wallet_.get();
    areas_.comments = comments_.get();
    areas_.web = web_.get();

    if (!streams_->start(error))
        return false;
    // Set only after the stream host has started.
    areas_.streams = streams_.get();
    streams_->replayLost = [this](const QString& stream) { lives_->replayLost(stream); };

    // The hooks ask the stores at each call instead of keeping copies, so a new blacklist entry or
    // nickname counts at the next question.
    RoomServer::Hooks hooks;
    hooks.checkLogin = [this](qint64 member, const QString& token) { return accounts_->isSession(member, token); };
    hooks.lookupMember = [this](qint64 member, const QString& scid) -> std::optional<RoomMember> {
        const std::optional<QJsonObject> record = accounts_->record(member);
        if (!record)
            return std::nullopt;
        const std::optional<qint64> anchor = lives_->anchorOf(scid);
        // The last field is true only when the live has an anchor and that anchor has made the
        // member a control; without an anchor it is false.
        return RoomMember{member,
                          record->value("nickname").toString(),
                          record->value("avatar").toString(),
                          record->value("level").toInt(),
                          record->value("ytypevt").toInt(),
                          record->value("ytypename").toString(),
                          wallet_->given(member),
                          anchor && social_->isControl(*anchor, member)};
    };
    hooks.anchorOf = [this](const QString& scid) { return lives_->anchorOf(scid); };
    hooks.praisesBefore = [this](const QString& scid) { return lives_->storedPraises(scid); };
    hooks.isLive = [this](const QString& scid) { return lives_->isRunning(scid); };
    // A member the anchor has blacklisted may watch but not comment.
    hooks.mayComment = [this](qint64 member, const QString& scid) {
        const std::optional<qint64> anchor = lives_->anchorOf(scid);
        // With no anchor found there is no blacklist to consult, and the comment is allowed.
        return !anchor || !social_->isBlack(*anchor, member);
    };
    room_ = std::make_unique<RoomServer>(std::move(hooks));
    areas_.room = room_.get();
    try {
        privateMessages_ = std::make_unique<PrivateMessageRelay>(
            data + "/messages.sqlite",
            PrivateMessageRelay::Hooks{
                .lookupMember = [this](qint64 member) -> std::optional<RoomMember> {
                    const std::optional<QJsonObject> record = accounts_->record(member);
                    if (!record)
                        return std::nullopt;
                    return RoomMember{.memberId = member,
                                      .nickname = record->value("nickname").toString(),
                                      .avatar = record->value("avatar").toString(),
                                      .level = record->value("level").toInt(),
                                      .ytypevt = record->value("ytypevt").toInt()};
                },
                .isBlacklisted = [this](qint64 owner, qint64 member) { return social_->isBlack(owner, member); },
                .relation = [this](qint64 viewer, qint64 other) { return social_->relation(viewer, other); },
            });
    } catch (const StoreError& failure) {
        *error = QStringLiteral("store: %1").arg(failure.what());
        return false;
    }
    // Handed over before room_->start(), so the relay is in place when the first client connects.
    room_->setPrivateMessages(privateMessages_.get());
    // What is said and praised in a room is kept for the live's replay, with who did it.
    const auto who = [this](qint64 member) {
        // Looked up at the moment of the event, so the replay shows the member as he was then,
        // even if he changes his name later.
        const QJsonObject row = accounts_->row(member);
        return QJsonObject{{"memberid", row.value("memberid")},
                           {"nickname", row.value("nickname")},
                           {"avatar", Areas::stored(row.value("avatar").toString())},
                           {"level", row.value("level")},
                           {"ytypevt", row.value("ytypevt")}};
    };
    // Whoever enters counts once among the live's viewers, the scripted ones too, so that the total is never below
    // the most seen at once.
    QObject::connect(room_.get(), &RoomServer::entered, room_.get(),
                     [this](const QString& scid, qint64 member) { lives_->addVisit(scid, member); });
    // The room is also the context object, so these connections end with it. The number that comes
    // with the signal is not used.
    QObject::connect(room_.get(), &RoomServer::praised, room_.get(),
                     [this, who](const QString& scid, qint64 member, qint64) {
                         QJsonObject event = who(member);
                         // Given empty so that praise and comment events carry the same fields.
                         event.insert("content", "");
                         lives_->addEvent(scid, "praise", event);
                     });
    QObject::connect(room_.get(), &RoomServer::commented, room_.get(),
                     [this, who](const QString& scid, qint64 member, const QString& content) {
                         QJsonObject event = who(member);
                         event.insert("content", content);
                         lives_->addEvent(scid, "comment", event);
                     });
    if (!room_->start(options_.roomPort)) {
        *error = QStringLiteral("the room server cannot listen on port %1").arg(options_.roomPort);
        return false;
    }
    // Uses the port the running server reports, so it can be read only after the start above.
    areas_.roomHost = QStringLiteral("127.0.0.1:%1").arg(room_->port());

    api_ = std::make_unique<ApiServer>(*keys_, areas_.filesFolder);
    api_->setSessionCheck([this](qint64 member, const QString& token, const QString& refresh) {
        return accounts_->isSession(member, token, refresh);
    });
    if (options_.testHooks)
        api_->allowTestHooks();
    accounts_->addRoutes(*api_);
    social_->addRoutes(*api_);
    lives_->addRoutes(*api_);
    wallet_->addRoutes(*api_);
    comments_->addRoutes(*api_);
    common_->addRoutes(*api_);
    web_->addRoutes(*api_);
    // For measuring a room under load: the scripted viewers of a live push `rate` events a second into it, up to
    // ten thousand, the busiest room the application is measured in.
    api_->testHook("/_room_load", [this](const Call& call) {
        constexpr qint64 kMostPushesPerSecond = 10000;
        const QString scid = call.required("scid");
        if (!lives_->isRunning(scid))
            throw Refusal{Result::NotFound, QStringLiteral("直播不存在")};
        // Clamped while still 64 bits wide, so the cast to int cannot overflow: 25000 becomes
        // 10000, -5 becomes 0, and a call without `rate` gives 0.
        room_->setLoad(scid, static_cast<int>(std::clamp<qint64>(call.integer("rate", 0), 0, kMostPushesPerSecond)),
                       wallet_->giftPush(kRose).value_or(QJsonObject{}));
        return success();
    });
    // Loaded before the API listens, so the rules already hold for its first call.
    if (!options_.faultsFile.isEmpty() && !api_->faults().loadFile(options_.faultsFile, error))
        return false;
    if (!api_->start(options_.apiPort)) {
        *error = QStringLiteral("the API cannot listen on port %1").arg(options_.apiPort);
        return false;
    }
    areas_.apiBase = api_->base();

    if (options_.demo) {
        try {
            // Seeding comes first because the lookup below finds the demo members by their mobile
            // numbers. It throws StoreError, as the stores do, and is caught here to be reported
            // through `error`.
            seedDemo(areas_, streams_->demo());
            if (options_.demoActivity)
                seedDemoActivity(areas_, streams_->demo());
        } catch (const StoreError& failure) {
            *error = QStringLiteral("demo data: %1").arg(failure.what());
            return false;
        }
        // Maps nicknames to member ids for the stream host; a demo member without an account is
        // left out.
        QHash<QString, qint64> members;
        for (const DemoMember& member : demoMembers())
            if (const auto id = accounts_->memberByMobile(QString::fromLatin1(member.mobile)))
                members.insert(QString::fromUtf8(member.nickname), *id);
        if (!streams_->startDemo(members, error))
            return false;
        addScriptedViewers();
    }
    lives_->settleReplays();
    wallet_->settleEnvelopes();
    return true;
}

// Expects the demo accounts to be seeded and room_ to exist. The list of viewers is filled first,
// as the lives, the callback and the timer below all use it.
void Backend::addScriptedViewers() {
    for (const DemoMember& member : demoMembers()) {
        if (!member.scripted)
            continue;
        const std::optional<qint64> id = accounts_->memberByMobile(QString::fromLatin1(member.mobile));
        if (!id)
            continue;
        const QJsonObject row = accounts_->row(*id);
        // The fields go by position. The year type is left at 0 with no name, and the final false
        // says that a scripted viewer is no control.
        scriptedViewers_.push_back({*id, row.value("nickname").toString(), row.value("avatar").toString(),
                                    row.value("level").toInt(), 0, QString(), wallet_->given(*id), false});
    }
    // The demo lives count an audience beyond the scripted viewers, as lives watched elsewhere would.
    qint64 audience = 20;
    for (const QString& scid : lives_->running()) {
        room_->addScriptedViewers(scid, scriptedViewers_);
        // Each live gets different numbers: 20 and 60 for the first, 37 and 111 for the second, 54
        // and 162 for the third.
        room_->addCounts(scid, RoomCounts{audience, audience * 3, 0});
        audience += 17;
    }
    // Lives that start later get the scripted viewers too, but not the added counts.
    areas_.liveStarted = [this](const QString& scid) { room_->addScriptedViewers(scid, scriptedViewers_); };
    scriptedGifts_.startRepeating(kScriptedGiftInterval, [this] { sendScriptedGift(); });
}

// One turn number picks the live, the viewer, the gift and the amount. With 2 lives and 3 viewers,
// turn 5 takes live 1 and viewer 2, and gives 1 + 5 % 4 = 2 claps, since 5 % 3 is 2.
void Backend::sendScriptedGift() {
    const QStringList lives = lives_->running();
    if (lives.isEmpty() || scriptedViewers_.empty())
        return;
    // Advances even when a check below ends the turn, so a viewer who must be passed over does not
    // hold up the next ones.
    const quint64 turn = scriptedTurn_++;
    const QString& scid = lives[static_cast<qsizetype>(turn % static_cast<quint64>(lives.size()))];
    const RoomMember& viewer = scriptedViewers_[turn % scriptedViewers_.size()];
    const std::optional<qint64> anchor = lives_->anchorOf(scid);
    // An anchor does not give gifts to himself in his own live.
    if (!anchor || *anchor == viewer.memberId)
        return;
    // Should someone sign in as a scripted viewer, the script spends none of the coins he is watching.
    if (accounts_->isSignedIn(viewer.memberId))
        return;
    // The cheap gifts: a rose, sometimes a clap.
    const qint64 gift = turn % 3 == 2 ? kClap : kRose;
    // Both kinds of failure stop here, so that neither leaves the timer's callback and the next
    // turn still comes.
    try {
        wallet_->give(viewer.memberId, *anchor, gift, 1 + static_cast<qint64>(turn % 4), scid);
    } catch (const Refusal&) {
        // A viewer who ran out of coins just watches.
    } catch (const StoreError& failure) {
        qCWarning(lcBackend) << "scripted gift failed:" << failure.what();
    }
}

// Call it only after start() has succeeded, as it uses api_ and the room address that start()
// sets.
QStringList Backend::addresses() const {
    QStringList lines{"api " + api_->base(), "room " + areas_.roomHost};
    lines += streams_->addresses();
    return lines;
}

} // namespace backend
