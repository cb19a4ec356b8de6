/*
 * Keeps members, sessions and SMS codes in one SQLite store and answers the routes for
 * registering, signing in and profiles. The handlers that addRoutes registers check their fields,
 * throw a Refusal where a rule is broken, and end in signIn when they open a session; isSession
 * later checks the tokens signIn handed out. A password sign-in computes its hash on a thread pool
 * and finishes on the event loop, where the store and the counters are used. Codes travel from
 * sendSms through the codes table to checkCode. The wallet, social, lives and web areas may be
 * absent and are tested before use.
 */
#include "backend/api/Accounts.h"

#include "backend/api/Lives.h"
#include "backend/api/Social.h"
#include "backend/api/Wallet.h"
#include "backend/api/WebPages.h"
#include "platform/Clock.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <openssl/crypto.h>
#include <openssl/evp.h>

Q_LOGGING_CATEGORY(lcAccounts, "backend.accounts")

namespace backend {

// The fraction is dropped, so expiry times are stored and compared in whole seconds. Stored times
// and the checks against them must both come from this clock, or lives would be measured wrongly.
qint64 nowSeconds() {
    return static_cast<qint64>(Clock::sharedInstance().secondsSince1970());
}

namespace {

// The number of rounds isn't stored beside the hash. Changing it makes the hashes already in the
// store fail to match, so those members could sign in again only after resetting their passwords.
constexpr int kHashRounds = 100000;
// In bytes, the full output of SHA-256. The sign-in also refuses a stored hash of another length,
// so this is part of the stored format just as the rounds are.
constexpr int kHashSize = 32;
// In seconds: a code stored at 1000 has expires 1600 and is still taken at 1600, but not at 1601.
constexpr qint64 kCodeLife = 10 * 60;
/// Six digits: with the tries below, a guesser has about one chance in 20,000 a day per number.
constexpr int kCodeDigits = 6;
// Must stay ten to the power of kCodeDigits. The draw runs from 0 to 999999, and the padding to
// six digits relies on that.
constexpr int kCodeRange = 1000000;
/// Wrong tries after which a code is spent.
constexpr int kTriesPerCode = 5;
/// Wrong codes and codes sent per number in a window. The wrong tries bound a guesser across codes; the codes sent
/// bound what one number can be made to receive, with room for withdrawals, which take a code each.
constexpr int kWrongCodesPerNumber = 10;
constexpr int kCodesPerNumber = 20;
constexpr std::chrono::hours kCodeWindow{1};
/// Wrong passwords per account and per peer in a window.
constexpr int kWrongPasswordsPerAccount = 5;
// Equals six accounts' worth of wrong passwords, so one account running out doesn't shut out the
// others that share the peer.
constexpr int kWrongPasswordsPerPeer = 30;
constexpr std::chrono::minutes kPasswordWindow{15};
/// Password hashes computed at once; more wait their turn off the event loop.
constexpr int kHashThreads = 2;

// The client sends these numbers in its method field and they are part of the key in the codes
// table, so they can't be renumbered freely. Register also serves for binding a phone to an
// existing member.
enum SmsMethod { Register = 1, ResetPassword = 2 };
// Stored in open_type and sent by clients as type. The range check in outsideRegister relies on
// Weibo being the lowest, WeChat the highest and no gaps between them.
enum OutsideType { Weibo = 0, QQ = 1, WeChat = 2 };

// Draws from the operating system's generator, because the results serve as password salts and
// session tokens and must not be predictable from a seed. The buffer starts uninitialised and is
// then overwritten from end to end.
QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

// PBKDF2 with HMAC-SHA256 over the UTF-8 form of the password; the same password and salt give the
// same bytes, which is what makes the comparison at sign-in possible. It uses nothing but its
// arguments, so it can run on a pool thread without a lock.
QByteArray passwordHash(const QString& password, const QByteArray& salt) {
    const QByteArray text = password.toUtf8();
    QByteArray hash(kHashSize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(text.constData(), static_cast<int>(text.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          kHashRounds, EVP_sha256(), kHashSize, reinterpret_cast<unsigned char*>(hash.data())) != 1)
        throw StoreError("PBKDF2 failed");
    return hash;
}

// Expects a 1 followed by ten digits. A number written with its country code in front is refused,
// since the country travels in a field of its own. The expression is static so that it is compiled
// once.
bool isPhoneNumber(const QString& text) {
    static const QRegularExpression phone(QStringLiteral("^1[0-9]{10}$"));
    return phone.match(text).hasMatch();
}

QString requiredPhone(const Call& call, const QString& field) {
    QString mobile = call.required(field);
    if (!isPhoneNumber(mobile))
        throw Refusal{Result::BadField, QStringLiteral("请填写正确手机号码")};
    return mobile;
}

// The length is counted in UTF-16 units, not characters: three emoji that take two units each
// already reach the minimum of six.
void checkPasswordRule(const QString& password) {
    if (password.size() < 6 || password.size() > 64)
        throw Refusal{Result::BadField, QStringLiteral("密码不能少于6位")};
}

// Runs at each start, so every statement must be harmless on a store that already has its tables.
// IF NOT EXISTS leaves an old table as it is, which means a new column also needs a step in
// migrate. The sequence row comes last because SQLite makes sqlite_sequence along with the first
// AUTOINCREMENT table. UNIQUE columns take any number of NULLs, so members without a phone or a
// Weibo account don't collide. The key of codes allows one code per number and method at a time.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS members (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mobile TEXT UNIQUE,
    country TEXT NOT NULL DEFAULT '86',
    salt BLOB,
    hash BLOB,
    nickname TEXT NOT NULL DEFAULT '',
    avatar TEXT NOT NULL DEFAULT '',
    icon TEXT NOT NULL DEFAULT '',
    sex INTEGER NOT NULL DEFAULT 0,
    birthday REAL,
    constellation TEXT NOT NULL DEFAULT '',
    about TEXT NOT NULL DEFAULT '',
    level INTEGER NOT NULL DEFAULT 1,
    ytypevt INTEGER NOT NULL DEFAULT 0,
    ytypename TEXT NOT NULL DEFAULT '',
    open_type INTEGER,
    openid TEXT,
    weibo_openid TEXT UNIQUE,
    weibo_token TEXT NOT NULL DEFAULT '',
    weibo_expiretime TEXT NOT NULL DEFAULT '',
    wechat_openid TEXT NOT NULL DEFAULT '',
    agreed INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL,
    UNIQUE (open_type, openid)
);
-- The tokens are kept as their SHA-256 hashes.
CREATE TABLE IF NOT EXISTS sessions (
    token TEXT PRIMARY KEY,
    refresh TEXT NOT NULL,
    member INTEGER NOT NULL REFERENCES members(id),
    created INTEGER NOT NULL,
    access_until INTEGER NOT NULL DEFAULT 0,
    refresh_until INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS sessions_by_member ON sessions(member);
CREATE TABLE IF NOT EXISTS codes (
    mobile TEXT NOT NULL,
    method INTEGER NOT NULL,
    code TEXT NOT NULL,
    expires INTEGER NOT NULL,
    tries INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (mobile, method)
);
-- Member ids start at 1001.
INSERT INTO sqlite_sequence (name, seq) SELECT 'members', 1000
    WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'members');
)";

// The record method reads these columns by position, such as 5 for birthday and 14 for
// weibo_openid. Add new ones at the end, or renumber the reads there.
const char* kRecordColumns = "id, nickname, avatar, icon, sex, birthday, constellation, about, level, ytypevt, "
                             "ytypename, mobile, country, open_type, weibo_openid, weibo_token, weibo_expiretime";

} // namespace

// The comma expression creates the tables before grants_ is given the store. Members are
// initialised in the order of their declaration, not of this list, so db_ has to be declared ahead
// of grants_.
Accounts::Accounts(const QString& folder, Areas& areas, SessionLife life)
    : areas_(areas), accessLife_(life.access.count()), refreshLife_(life.refresh.count()),
      db_(folder + "/accounts.sqlite"), grants_((db_.exec(kSchema), db_)),
      wrongPasswords_(kWrongPasswordsPerAccount, kPasswordWindow),
      wrongPasswordsByPeer_(kWrongPasswordsPerPeer, kPasswordWindow), codesSent_(kCodesPerNumber, kCodeWindow),
      wrongCodes_(kWrongCodesPerNumber, kCodeWindow) {
    hashing_.setMaxThreadCount(kHashThreads);
    migrate();
}

// Hashes still waiting are dropped, and their callers get no reply. Those already running hold
// this and post to life_, so they must end before the members are destroyed.
Accounts::~Accounts() {
    hashing_.clear();
    hashing_.waitForDone();
}

// Brings an older store up to the present columns. The presence of access_until also marks that
// the tokens were hashed, so both must happen in the same transaction: a half-done run would leave
// plain tokens that no lookup finds, or hash them twice.
void Accounts::migrate() {
    const auto hasColumn = [this](const char* table, const char* column) {
        return db_.number("SELECT count(*) FROM pragma_table_info(?1) WHERE name = ?2", QString::fromLatin1(table),
                          QString::fromLatin1(column)) > 0;
    };
    db_.transaction([&] {
        if (!hasColumn("codes", "tries"))
            db_.exec("ALTER TABLE codes ADD COLUMN tries INTEGER NOT NULL DEFAULT 0");
        // Leaves just the lambda, so a tries column added above is still kept. A store freshly
        // made from the schema has the column already and stops here.
        if (hasColumn("sessions", "access_until"))
            return;
        // Sessions of a store that kept tokens as they are: from now on only their hashes, and a life from now.
        db_.exec("ALTER TABLE sessions ADD COLUMN access_until INTEGER NOT NULL DEFAULT 0");
        db_.exec("ALTER TABLE sessions ADD COLUMN refresh_until INTEGER NOT NULL DEFAULT 0");
        // The rows are read out in full before any is changed. The token is the primary key, and
        // rewriting it while a SELECT walks the same table could bring a row up a second time and
        // hash its hash.
        std::vector<std::pair<QString, QString>> clear;
        for (Statement rows = db_.prepare("SELECT token, refresh FROM sessions"); rows.next();)
            clear.emplace_back(rows.text(0), rows.text(1));
        for (const auto& [token, refresh] : clear)
            db_.prepare("UPDATE sessions SET token = ?2, refresh = ?3, access_until = ?4, refresh_until = ?5 "
                        "WHERE token = ?1")
                .bind(token, tokenHash(token), tokenHash(refresh), nowSeconds() + accessLife_,
                      nowSeconds() + refreshLife_)
                .run();
    });
}

// The handlers hold this, so the server must not call them once the object is gone. Login is
// registered with routeLater because its answer comes after the handler has returned; the others
// return theirs directly.
void Accounts::addRoutes(ApiServer& server) {
    const auto bind = [this](QJsonObject (Accounts::*method)(const Call&)) {
        return [this, method](const Call& call) { return (this->*method)(call); };
    };
    server.routeLater("/member/api/login", Seal::SignIn,
                      [this](const Call& call, const ApiServer::Reply& reply) { login(call, reply); });
    server.route("/member/api/register", Seal::SignIn, bind(&Accounts::outsideRegister));
    server.route("/member/api/mregister", Seal::SignIn, bind(&Accounts::mobileRegister));
    server.route("/member/api/forget_password", Seal::SignIn, bind(&Accounts::forgetPassword));
    server.route("/common/api/send_sms", Seal::None, bind(&Accounts::sendSms));
    server.route("/member/api/mobile_auth", Seal::None, bind(&Accounts::mobileAuth));
    server.route("/member/api/modify_member", Seal::None, bind(&Accounts::modify));
    server.route("/member/api/get_member_info", Seal::None, bind(&Accounts::memberInfo));
    server.route("/member/api/get_member_info_for_live", Seal::None, bind(&Accounts::memberInfoForLive));
    server.route("/member/api/bind_member_open", Seal::None, bind(&Accounts::bindWeibo));

    // Deletes by member and not by token, so signing out on one device ends the sessions on all of
    // them.
    server.route("/member/api/logout", Seal::None, [this](const Call& call) {
        db_.prepare("DELETE FROM sessions WHERE member = ?1").bind(call.memberId()).run();
        return success();
    });
    // The openid becomes NULL rather than an empty text: the column is UNIQUE, so a second empty
    // text would be refused, and record takes NULL to mean not bound. The openid and open_type
    // columns stay, so a member who registered through Weibo can still sign in that way.
    server.route("/member/api/unbind_member_open", Seal::None, [this](const Call& call) {
        db_.prepare("UPDATE members SET weibo_openid = NULL, weibo_token = '', weibo_expiretime = '' WHERE id = ?1")
            .bind(call.memberId())
            .run();
        return success();
    });
    // The member comes from the session; a memberid in the fields may merely confirm it. The
    // openid stored here is the one withdrawalOpenId reads.
    server.route("/bind/api/member_bind", Seal::Pay, [this](const Call& call) {
        const qint64 member = call.memberId();
        if (call.has("memberid") && call.integer("memberid", 0) != member)
            throw Refusal{Result::Session, QStringLiteral("登录已失效，请重新登录")};
        db_.prepare("UPDATE members SET wechat_openid = ?2 WHERE id = ?1").bind(member, call.required("openid")).run();
        return success();
    });
    // Signing in on a web page by the code it shows: the stand-in has no web page, so a code is taken as shown.
    const auto webSignIn = [](const Call& call) {
        const qint64 member = call.memberId();
        if (call.has("memberid") && call.integer("memberid", 0) != member)
            throw Refusal{Result::Session, QStringLiteral("登录已失效，请重新登录")};
        return success();
    };
    server.route("/login/api/validate", Seal::Pay, webSignIn);
    server.route("/login/api/cancel", Seal::Pay, webSignIn);
    // A request without the agree field counts as agreeing.
    server.route("/member/api/set_user_agreement", Seal::None, [this](const Call& call) {
        db_.prepare("UPDATE members SET agreed = ?2 WHERE id = ?1")
            .bind(call.memberId(), call.integer("agree", 1) != 0)
            .run();
        return success();
    });
    server.route("/member/api/get_member_level", Seal::None, [this](const Call& call) {
        const qint64 member = call.memberNamed("memberid");
        const std::optional<QJsonObject> record = this->record(member);
        if (!record)
            throw Refusal{Result::NoSuchMember, QStringLiteral("用户不存在")};
        const qint64 level = record->value("level").toInteger();
        const qint64 given = areas_.wallet ? areas_.wallet->given(member) : 0;
        // Each level spans 1000 points. At level 3 with 500 given, floor is 2000 and next 3000, so
        // experience is 2500, 500 are missing and progress is 0.5. With 1500 given the clamp holds
        // experience at 2999: the level is read from the member's row, and the bar must not pass
        // its end before that changes.
        const qint64 floor = (level - 1) * 1000;
        const qint64 next = level * 1000;
        const qint64 experience = std::clamp<qint64>(floor + given, floor, next - 1);
        // The experience still missing to the next level, as the grade page shows it.
        return success(QJsonObject{{"cur_level", level},
                                   {"cur_level_exp", experience},
                                   {"next_level_exp", next - experience},
                                   {"progress", static_cast<double>(experience - floor) / (next - floor)}});
    });
    // Codes are texts and not unique: Canada and the United States share 1, so a code can't serve
    // as the key of a row.
    server.route("/member/api/get_country_code", Seal::None, [](const Call&) {
        const auto row = [](const char* country, const char* code) {
            return QJsonObject{{"country", QString::fromUtf8(country)}, {"code", code}};
        };
        const auto section = [](const char* sort, QJsonArray rows) {
            return QJsonObject{{"sort", QString::fromUtf8(sort)}, {"list", rows}};
        };
        return success(QJsonArray{
            section("常用",
                    {row("中国", "86"), row("中国香港", "852"), row("中国澳门", "853"), row("中国台湾", "886")}),
            section("A", {row("澳大利亚", "61"), row("阿根廷", "54")}),
            section("D", {row("德国", "49")}),
            section("F", {row("法国", "33")}),
            section("H", {row("韩国", "82")}),
            section("J", {row("加拿大", "1")}),
            section("M", {row("美国", "1"), row("马来西亚", "60")}),
            section("R", {row("日本", "81")}),
            section("X", {row("新加坡", "65"), row("新西兰", "64")}),
            section("Y", {row("英国", "44"), row("意大利", "39")}),
        });
    });
    addOutsideRoutes(server);
}

// Accepts a live access token by itself. Once it has run out, the refresh token must be given,
// match the same row and be within its own life; then the same access token gets a new life. The
// tokens are hashed before they are compared, since the table holds hashes.
bool Accounts::isSession(qint64 memberId, const QString& accessToken, const QString& refreshToken) {
    const QString token = tokenHash(accessToken);
    Statement query =
        db_.prepare("SELECT access_until, refresh_until, refresh FROM sessions WHERE token = ?1 AND member = ?2");
    if (!query.bind(token, memberId).next())
        return false;
    const qint64 now = nowSeconds();
    if (now <= query.integer(0))
        return true;
    if (refreshToken.isEmpty() || now > query.integer(1) || tokenHash(refreshToken) != query.text(2))
        return false;
    // Moves access_until and leaves refresh_until alone, so renewals don't push back the day the
    // member has to sign in anew. If access lasts an hour, a renewal at 12:30 makes the token good
    // until 13:30.
    db_.prepare("UPDATE sessions SET access_until = ?2 WHERE token = ?1").bind(token, now + accessLife_).run();
    return true;
}

// Goes by refresh_until, so a member whose access token has run out but can still be renewed
// counts as signed in.
bool Accounts::isSignedIn(qint64 memberId) {
    return db_.prepare("SELECT 1 FROM sessions WHERE member = ?1 AND refresh_until >= ?2")
        .bind(memberId, nowSeconds())
        .next();
}

bool Accounts::exists(qint64 memberId) {
    return db_.prepare("SELECT 1 FROM members WHERE id = ?1").bind(memberId).next();
}

// Asks for one row instead of a count, so the cost doesn't grow with the number of members.
bool Accounts::isEmpty() {
    return !db_.prepare("SELECT 1 FROM members LIMIT 1").next();
}

// The view of a member that others may see: it tells whether a phone or Weibo account is bound,
// but not the number or the token, which full adds. An unknown id gives nullopt. The id and the
// check flags go out as texts, the other numbers as numbers.
std::optional<QJsonObject> Accounts::record(qint64 memberId) {
    Statement query = db_.prepare((QByteArray("SELECT ") + kRecordColumns + " FROM members WHERE id = ?1").constData());
    if (!query.bind(memberId).next())
        return std::nullopt;
    QJsonObject record{{"memberid", QString::number(query.integer(0))},
                       {"nickname", query.text(1)},
                       {"avatar", areas_.url(query.text(2))},
                       {"icon", areas_.url(query.text(3))},
                       {"sex", query.integer(4)},
                       {"constellation", query.text(6)},
                       {"desc", query.text(7)},
                       {"level", query.integer(8)},
                       {"ytypevt", query.integer(9)},
                       {"ytypename", query.text(10)}};
    // A birthday not yet given is left out: the client takes its presence as part of a complete profile.
    if (!query.isNull(5))
        record.insert("birthday", query.real(5));
    const bool hasMobile = !query.isNull(11) && !query.text(11).isEmpty();
    const bool hasWeibo = !query.isNull(14);
    record.insert("checkmobile", hasMobile ? "1" : "0");
    record.insert("check_weibo", hasWeibo ? "1" : "0");
    record.insert("check", hasMobile || hasWeibo ? "1" : "0");
    // open_type is NULL for members who registered by phone or through create, and then the type
    // key is absent.
    if (!query.isNull(13))
        record.insert("type", query.integer(13));
    return record;
}

// Adds the phone number and Weibo token to the record, so it is meant for answers to the member
// himself. An unknown id gives an empty object and not an error; a caller who needs to tell the
// two apart must ask exists.
QJsonObject Accounts::full(qint64 memberId) {
    QJsonObject record = this->record(memberId).value_or(QJsonObject{});
    Statement query =
        db_.prepare("SELECT mobile, country, weibo_openid, weibo_token, weibo_expiretime FROM members WHERE id = ?1");
    if (query.bind(memberId).next()) {
        record.insert("mobile", query.text(0));
        record.insert("country", query.text(1));
        record.insert("weibo_openid", query.text(2));
        record.insert("weibo_token", query.text(3));
        record.insert("weibo_expiretime", query.text(4));
    }
    return record;
}

// The short form of a member for lists. An unknown id still gives a row, holding just its
// memberid: the other lookups yield an undefined value, and inserting that into a QJsonObject adds
// no key.
QJsonObject Accounts::row(qint64 memberId) {
    const QJsonObject record = this->record(memberId).value_or(QJsonObject{{"memberid", QString::number(memberId)}});
    QJsonObject row;
    for (const char* key : {"memberid", "nickname", "avatar", "sex", "level", "ytypevt", "ytypename", "desc"})
        row.insert(key, record.value(key));
    return row;
}

// Finds the text anywhere in a nickname. With instr the case counts and % or _ are ordinary
// characters, unlike with LIKE. The total covers all matches, the list one page of them, newest
// member first: with 45 matches, offset 40 and limit 20, it returns 5 ids and a total of 45.
QList<qint64> Accounts::search(const QString& text, qint64 offset, qint64 limit, qint64* total) {
    *total = db_.number("SELECT count(*) FROM members WHERE instr(nickname, ?1) > 0", text);
    Statement query =
        db_.prepare("SELECT id FROM members WHERE instr(nickname, ?1) > 0 ORDER BY id DESC LIMIT ?2 OFFSET ?3");
    query.bind(text, limit, offset);
    QList<qint64> ids;
    while (query.next())
        ids.append(query.integer(0));
    return ids;
}

// Insert and password share one transaction, so a hash that fails leaves no half-made member
// behind. Placeholder ?12, the icon, stands among the first values in the SQL but is bound last;
// keep the numbers and the bind order in step. No wallet is opened here, whereas the two
// registering handlers open one themselves.
qint64 Accounts::create(const NewMember& member) {
    return db_.transaction([&] {
        // Without a header picture of his own, a member's is his avatar, as the profile screen sets both from one
        // photo.
        db_.prepare("INSERT INTO members (mobile, nickname, avatar, icon, sex, birthday, constellation, about, level, "
                    "ytypevt, ytypename, created) VALUES (?1, ?2, ?3, ?12, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
            .bind(member.mobile, member.nickname, member.avatar, member.sex, 631152000.0, QStringLiteral("摩羯座"),
                  member.desc, member.level, member.ytypevt, member.ytypename, nowSeconds(),
                  member.icon.isEmpty() ? member.avatar : member.icon)
            .run();
        const qint64 id = db_.lastInsertId();
        // Without a password the account takes no sign-in at all.
        if (!member.password.isEmpty())
            setPassword(id, member.password);
        return id;
    });
}

// Draws a new salt each time, so setting the same password again still changes the hash. Salt and
// hash must be written together, as neither is of use with the other's old value. The hash is
// computed on the calling thread, inside the caller's transaction if there is one.
void Accounts::setPassword(qint64 memberId, const QString& password) {
    const QByteArray salt = randomBytes(16);
    db_.prepare("UPDATE members SET salt = ?2, hash = ?3 WHERE id = ?1")
        .bind(memberId, salt, passwordHash(password, salt))
        .run();
}

std::optional<qint64> Accounts::memberByMobile(const QString& mobile) {
    Statement query = db_.prepare("SELECT id FROM members WHERE mobile = ?1");
    if (!query.bind(mobile).next())
        return std::nullopt;
    return query.integer(0);
}

// The common end of password sign-in, both kinds of registration and the password reset. It adds a
// session beside the member's existing ones, so several devices can be signed in at once.
QJsonObject Accounts::signIn(qint64 memberId) {
    // 24 random bytes make 48 hex digits. The plain tokens go out in this answer and the store
    // gets their hashes, so a lost token can't be read back, just replaced by a new sign-in.
    const QString token = QString::fromLatin1(randomBytes(24).toHex());
    const QString refresh = QString::fromLatin1(randomBytes(24).toHex());
    const qint64 now = nowSeconds();
    // Clears out the member's sessions that can no longer be renewed, as nothing else here removes
    // them with time.
    db_.prepare("DELETE FROM sessions WHERE member = ?1 AND refresh_until < ?2").bind(memberId, now).run();
    db_.prepare("INSERT INTO sessions (token, refresh, member, created, access_until, refresh_until) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(tokenHash(token), tokenHash(refresh), memberId, now, now + accessLife_, now + refreshLife_)
        .run();
    QJsonObject record = full(memberId);
    record.insert("accesstoken", token);
    record.insert("refreshtoken", refresh);
    return success(record);
}

// Returns quietly if the code is right and throws otherwise. A right code is deleted at once and
// so works a single time; callers should therefore make their other checks first, or a request
// refused later would cost the member his code.
void Accounts::checkCode(const QString& mobile, int method, const QString& code) {
    const auto wrong = [] { return Refusal{Result::WrongCode, QStringLiteral("验证码错误")}; };
    if (wrongCodes_.isSpent(mobile))
        throw Refusal{Result::WrongCode, QStringLiteral("验证码错误次数过多，请稍后再试")};
    Statement query = db_.prepare("SELECT code, expires, tries FROM codes WHERE mobile = ?1 AND method = ?2");
    // A missing code and an expired one get the same answer as a wrong one, but aren't counted as
    // wrong tries.
    if (!query.bind(mobile, method).next() || query.integer(1) < nowSeconds())
        throw wrong();
    const QByteArray stored = query.text(0).toLatin1();
    const QByteArray given = code.toLatin1();
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes must be equal
    // before it is called. Its time doesn't depend on where the first difference lies.
    if (stored.size() == given.size() && CRYPTO_memcmp(stored.constData(), given.constData(), stored.size()) == 0) {
        db_.prepare("DELETE FROM codes WHERE mobile = ?1 AND method = ?2").bind(mobile, method).run();
        return;
    }
    // Counts against the number, apart from the tries kept with the code: a new code resets the
    // latter but not this. The fifth wrong try finds tries at 4 and deletes the code; two codes
    // used up that way make the 10 at which the number is closed for a while.
    wrongCodes_.take(mobile);
    // A code dies after a few wrong tries: a new one must be asked for.
    if (query.integer(2) + 1 >= kTriesPerCode)
        db_.prepare("DELETE FROM codes WHERE mobile = ?1 AND method = ?2").bind(mobile, method).run();
    else
        db_.prepare("UPDATE codes SET tries = tries + 1 WHERE mobile = ?1 AND method = ?2").bind(mobile, method).run();
    throw wrong();
}

// Checks the counters and reads the row on the event loop, hashes on the pool, then returns to the
// event loop for finishLogin. The counters come first so that a refused request costs no hash.
void Accounts::login(const Call& call, const ApiServer::Reply& reply) {
    const QString mobile = call.required("loginname");
    const QString password = call.required("password");
    if (wrongPasswords_.isSpent(mobile) || wrongPasswordsByPeer_.isSpent(call.peer))
        throw Refusal{Result::WrongPassword, QStringLiteral("密码错误次数过多，请稍后再试")};
    Statement query = db_.prepare("SELECT id, salt, hash FROM members WHERE mobile = ?1");
    // A member without a password has a NULL hash and is treated like an unknown number.
    const bool known = query.bind(mobile).next() && !query.isNull(2);
    // An unknown number costs the same hash as a wrong password, so that the answer says nothing of which it was.
    const QByteArray salt = known ? query.blob(1) : QByteArray(16, '\0');
    const QByteArray expected = known ? query.blob(2) : QByteArray();
    // All that the hash needs is copied out of the statement here, because the pool thread must
    // not touch the store.
    const std::optional<qint64> member = known ? std::optional(query.integer(0)) : std::nullopt;
    // The hash takes a while by design; it runs on the pool, and the answer comes back to the event loop.
    hashing_.start([this, call, password, salt, expected, member, reply] {
        bool matches = false;
        // A hash that fails becomes a mismatch here, as the exception has no caller on the pool
        // thread to go to.
        try {
            const QByteArray hash = passwordHash(password, salt);
            // For an unknown number expected is empty, so the size test makes the result false; it
            // also keeps the comparison from reading past a short value.
            matches =
                expected.size() == kHashSize && CRYPTO_memcmp(hash.constData(), expected.constData(), kHashSize) == 0;
        } catch (const StoreError&) {
            matches = false;
        }
        // Posts the rest to the thread life_ lives in. If life_ is destroyed before the call is
        // delivered, Qt drops it, so it can't run on a dead object.
        QMetaObject::invokeMethod(
            &life_,
            [this, call, member, matches, reply] {
                // The route's handler returned long ago, so a refusal thrown here must be turned
                // into a reply on the spot; otherwise the client would wait in vain.
                try {
                    reply(finishLogin(call, member, matches));
                } catch (const Refusal& refusal) {
                    reply(failure(refusal.code, refusal.msg));
                } catch (const std::exception& error) {
                    qCWarning(lcAccounts) << "sign-in failed:" << error.what();
                    reply(failure(Result::Internal, QStringLiteral("服务器繁忙，请稍后再试")));
                }
            },
            Qt::QueuedConnection);
    });
}

// The second half of login, on the event loop. A failure counts against both the account and the
// peer before the refusal is thrown.
QJsonObject Accounts::finishLogin(const Call& call, std::optional<qint64> member, bool matches) {
    const QString mobile = call.text("loginname").trimmed();
    if (!member || !matches) {
        wrongPasswords_.take(mobile);
        wrongPasswordsByPeer_.take(call.peer);
        throw Refusal{Result::WrongPassword, QStringLiteral("手机号或密码错误")};
    }
    // Clears the account's count and leaves the peer's to run out by itself, so signing in to one
    // account doesn't wipe out failures against others.
    wrongPasswords_.clear(mobile);
    return signIn(*member);
}

// Serves both signing in and registering with an outside account. A known pair of type and openid
// signs in straight away. For an unknown one, method "login" answers NewAccount, so the client can
// ask for a profile and call again with another method, which creates the member.
QJsonObject Accounts::outsideRegister(const Call& call) {
    const qint64 type = call.integer("type", -1);
    if (type < Weibo || type > WeChat)
        throw Refusal{Result::BadField, QStringLiteral("不支持的登录方式")};
    const QString openid = call.required("openid");
    // The token must be one the service handed out for this very account.
    const QString token = call.required("token");
    // The grant check gives the account a token belongs to. For WeChat the openid is that value
    // with an o in front: if the check gives abc, the openid must be oabc. The other two are
    // compared as they are.
    const bool owns = type == WeChat ? "o" + grants_.check(token, "wxat") == openid
                                     : grants_.check(token, type == Weibo ? "wb" : "qq") == openid;
    if (!owns)
        throw Refusal{Result::OutsideToken, QStringLiteral("授权已失效")};

    // The type is part of the lookup, since the same openid under two services means two different
    // members.
    Statement known = db_.prepare("SELECT id FROM members WHERE open_type = ?1 AND openid = ?2");
    if (known.bind(type, openid).next())
        return signIn(known.integer(0));
    if (call.text("method") == "login")
        throw Refusal{Result::NewAccount, QStringLiteral("请完善个人资料")};

    const QString nickname = call.required("nick").left(20);
    // An absent or empty birthday is stored as NULL, not 0, so that record leaves it out.
    const QVariant birthday = call.has("birthday") && !call.text("birthday").isEmpty()
                                  ? QVariant(call.text("birthday").toDouble())
                                  : QVariant();
    // A Weibo member gets the weibo columns filled as well and so shows as bound from the start.
    // For the others weibo_openid stays NULL, which the UNIQUE column allows many times.
    const qint64 id = db_.transaction([&] {
        db_.prepare("INSERT INTO members (nickname, avatar, icon, sex, birthday, constellation, about, open_type, "
                    "openid, weibo_openid, weibo_token, weibo_expiretime, created) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)")
            .bind(nickname, Areas::picture(call.text("headface")), Areas::picture(call.text("icon")),
                  call.integer("gender", 0), birthday, call.text("constellation"), call.text("desc"), type, openid,
                  type == Weibo ? QVariant(openid) : QVariant(), type == Weibo ? call.text("token") : QString(),
                  type == Weibo ? call.text("refreshtime") : QString(), nowSeconds())
            .run();
        return db_.lastInsertId();
    });
    // Opened after the transaction, once the member's row is stored and its id is final.
    if (areas_.wallet)
        areas_.wallet->open(id);
    return signIn(id);
}

// Stores phone, country and password; the rest of the profile keeps the defaults of the schema
// until modify fills it in.
QJsonObject Accounts::mobileRegister(const Call& call) {
    const QString mobile = requiredPhone(call, "loginname");
    const QString password = call.required("password");
    checkPasswordRule(password);
    if (memberByMobile(mobile))
        throw Refusal{Result::Taken, QStringLiteral("该手机号已注册")};
    // Comes after the checks on password and number, because a right code is used up here.
    checkCode(mobile, Register, call.required("checkcode"));
    // Row and password go in together: if the hash fails, the number isn't left taken by an
    // account nobody can sign in to.
    const qint64 id = db_.transaction([&] {
        db_.prepare("INSERT INTO members (mobile, country, created) VALUES (?1, ?2, ?3)")
            .bind(mobile, call.has("country") ? call.text("country") : QStringLiteral("86"), nowSeconds())
            .run();
        const qint64 id = db_.lastInsertId();
        setPassword(id, password);
        return id;
    });
    if (areas_.wallet)
        areas_.wallet->open(id);
    return signIn(id);
}

// Needs a registered number and a code sent for ResetPassword; one sent for registering is stored
// under another method and isn't found. The new session is opened after the transaction, as the
// delete inside it would take that session too.
QJsonObject Accounts::forgetPassword(const Call& call) {
    const QString mobile = requiredPhone(call, "loginname");
    const QString password = call.required("password");
    checkPasswordRule(password);
    const std::optional<qint64> member = memberByMobile(mobile);
    if (!member)
        throw Refusal{Result::NoSuchMember, QStringLiteral("该手机号未注册")};
    checkCode(mobile, ResetPassword, call.required("checkcode"));
    // A new password ends every session the old one opened.
    db_.transaction([&] {
        setPassword(*member, password);
        db_.prepare("DELETE FROM sessions WHERE member = ?1").bind(*member).run();
    });
    return signIn(*member);
}

// Sends a Register code just to numbers without a member and a ResetPassword code just to numbers
// with one, so a useless code is refused before it is sent.
QJsonObject Accounts::sendSms(const Call& call) {
    const QString mobile = requiredPhone(call, "mobile");
    const qint64 method = call.integer("method", Register);
    const bool registered = memberByMobile(mobile).has_value();
    if (method == Register && registered)
        throw Refusal{Result::Taken, QStringLiteral("该手机号已注册")};
    if (method == ResetPassword && !registered)
        throw Refusal{Result::NoSuchMember, QStringLiteral("该手机号未注册")};
    if (method != Register && method != ResetPassword)
        throw Refusal{Result::BadField, QStringLiteral("参数method不正确")};
    // Taken after the other checks, so requests refused above don't use up the number's allowance.
    if (!codesSent_.take(mobile))
        throw Refusal{Result::BadField, QStringLiteral("验证码发送太频繁，请稍后再试")};
    // Padded with zeros because the code is kept and compared as text: a draw of 4271 becomes
    // 004271.
    const QString code =
        QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(kCodeRange), kCodeDigits, 10, QChar('0'));
    // Replaces an earlier code for the same number and method and sets its tries back to 0, so the
    // code from the previous message stops working.
    db_.prepare("INSERT OR REPLACE INTO codes (mobile, method, code, expires, tries) VALUES (?1, ?2, ?3, ?4, 0)")
        .bind(mobile, method, code, nowSeconds() + kCodeLife)
        .run();
    // The SMS gateway is stood in for by the log.
    qCInfo(lcAccounts).noquote() << "SMS to +" + (call.has("country") ? call.text("country") : "86") << mobile << "code"
                                 << code;
    return success(QJsonObject{}, QStringLiteral("验证码已发送"));
}

// Binds a phone to the signed-in member, or changes it. It takes a Register code, the kind sendSms
// gives out for numbers that no member holds yet.
QJsonObject Accounts::mobileAuth(const Call& call) {
    const qint64 member = call.memberId();
    if (call.has("memberid") && call.integer("memberid", 0) != member)
        throw Refusal{Result::Session, QStringLiteral("登录已失效，请重新登录")};
    const QString mobile = requiredPhone(call, "mobile");
    const QString country = call.has("country") ? call.text("country") : QStringLiteral("86");
    // The UNIQUE column would refuse a number held by someone else anyway; asking first gives a
    // clear answer and leaves the code unspent.
    if (const auto holder = memberByMobile(mobile); holder && *holder != member)
        throw Refusal{Result::Taken, QStringLiteral("该手机号已绑定其他账号")};
    checkCode(mobile, Register, call.required("checkcode"));
    db_.prepare("UPDATE members SET mobile = ?2, country = ?3 WHERE id = ?1").bind(member, mobile, country).run();
    return success(QJsonObject{{"checkmobile", "1"}, {"mobile", mobile}, {"country", country}});
}

// Changes just the fields that were sent and answers with the full record, so the client can
// replace its copy.
QJsonObject Accounts::modify(const Call& call) {
    const qint64 member = call.memberId();
    if (call.has("nickname") && call.text("nickname").trimmed().isEmpty())
        throw Refusal{Result::BadField, QStringLiteral("昵称不能为空")};
    // SQL can't bind a column name, so each field has its whole statement here and no text from
    // the request gets into the SQL. The client's desc is the column about.
    const struct {
        const char* field;
        const char* sql;
        bool isPicture;
    } columns[] = {
        {"nickname", "UPDATE members SET nickname = ?2 WHERE id = ?1", false},
        {"avatar", "UPDATE members SET avatar = ?2 WHERE id = ?1", true},
        {"icon", "UPDATE members SET icon = ?2 WHERE id = ?1", true},
        {"constellation", "UPDATE members SET constellation = ?2 WHERE id = ?1", false},
        {"desc", "UPDATE members SET about = ?2 WHERE id = ?1", false},
    };
    // One transaction for all fields: a birthday that isn't a number is found last, and its
    // refusal undoes the changes made before it.
    db_.transaction([&] {
        for (const auto& column : columns) {
            if (!call.has(column.field))
                continue;
            // Cut to 300 UTF-16 units before the picture conversion, which therefore sees the
            // shortened text.
            const QString value = call.text(column.field).left(300);
            db_.prepare(column.sql).bind(member, column.isPicture ? Areas::picture(value) : value).run();
        }
        if (call.has("sex"))
            db_.prepare("UPDATE members SET sex = ?2 WHERE id = ?1").bind(member, call.integer("sex", 0)).run();
        if (call.has("birthday")) {
            bool isNumber = false;
            const double birthday = call.text("birthday").toDouble(&isNumber);
            if (!isNumber)
                throw Refusal{Result::BadField, QStringLiteral("参数birthday不是数字")};
            db_.prepare("UPDATE members SET birthday = ?2 WHERE id = ?1").bind(member, birthday).run();
        }
    });
    return success(full(member));
}

// The same route serves a member's own page and that of someone else. Comparing member with
// call.member decides how much is shown.
QJsonObject Accounts::memberInfo(const Call& call) {
    const qint64 member = call.memberNamed("memberid");
    std::optional<QJsonObject> record = member == call.member ? std::optional(full(member)) : this->record(member);
    // full gives an object even for an id without a row, so the test for nullopt doesn't cover the
    // member's own case; exists does.
    if (!record || !exists(member))
        throw Refusal{Result::NoSuchMember, QStringLiteral("用户不存在")};
    if (areas_.social)
        areas_.social->describe(*record, member, call.member);
    if (areas_.wallet) {
        record->insert("givegoldcoin", areas_.wallet->given(member));
        // The coins are the member's own business; others see what was given and earned.
        const QJsonObject wallet = areas_.wallet->summary(member);
        record->insert("wallet", QJsonObject{{"diamond", wallet.value("diamond")},
                                             {"givegoldcoin", wallet.value("givegoldcoin")},
                                             {"goldcoin", member == call.member ? wallet.value("goldcoin") : 0}});
        record->insert("watchmembers", areas_.wallet->guards(member, 3));
    }
    // The running live is looked up when containlive asks for it. An empty object then means there
    // is none, while an absent key means it wasn't asked for.
    if (areas_.lives) {
        record->insert("praises", areas_.lives->praiseTotal(member));
        if (call.integer("containlive", 0) != 0)
            record->insert("live", areas_.lives->runningOf(member).value_or(QJsonObject{}));
    }
    // The member's own applications, as the web site's forms took them; the certification page is where one begins.
    const bool own = member == call.member;
    // -1 stands for not shown: it is given for another member, and also when there is no web area.
    record->insert("master_progress", own && areas_.web ? areas_.web->talentProgress(member) : -1);
    record->insert("progress", own && areas_.web ? areas_.web->certificationProgress(member) : -1);
    if (own && areas_.web)
        record->insert("auth_url", areas_.web->certificationUrl());
    return success(*record);
}

// The member as seen from one live room: black list and room control are asked in relation to the
// anchor, not the caller. Without anchormemberid the anchor is 0.
QJsonObject Accounts::memberInfoForLive(const Call& call) {
    const qint64 member = call.memberNamed("memberid");
    const qint64 anchor = call.integer("anchormemberid", 0);
    std::optional<QJsonObject> record = this->record(member);
    if (!record)
        throw Refusal{Result::NoSuchMember, QStringLiteral("用户不存在")};
    if (areas_.social) {
        areas_.social->describe(*record, member, call.member);
        record->insert("isblack", areas_.social->isBlack(anchor, member) ? 1 : 0);
        record->insert("isRoomController", areas_.social->isControl(anchor, member) ? 1 : 0);
    }
    // The coins as the wallet holds them: the same figure the rank of receivers shows.
    if (areas_.wallet) {
        // Here goldcoin carries what the member has given, whereas the same key in memberInfo's
        // wallet comes from the wallet's summary and is hidden from others.
        record->insert("goldcoin", areas_.wallet->given(member));
        record->insert("receive_goldcoin", areas_.wallet->received(member));
    }
    QJsonObject reply = success(*record);
    // Repeats isblack beside the record, at the top level of the answer. Without the social area
    // the value is undefined, and inserting it adds no key.
    reply.insert("isblack", record->value("isblack"));
    return reply;
}

// Ties a Weibo account to the signed-in member. The open_type and openid columns stay untouched,
// so binding doesn't make outsideRegister find this member by the Weibo account.
QJsonObject Accounts::bindWeibo(const Call& call) {
    const qint64 member = call.memberId();
    const QString openid = call.required("openid");
    const QString token = call.required("token");
    // Only the account the microblog's token is for can be bound.
    if (grants_.check(token, "wb") != openid)
        throw Refusal{Result::OutsideToken, QStringLiteral("授权已失效")};
    // Looks for another holder first, as the UNIQUE column would otherwise make the update fail
    // without a useful answer. Binding the same account to the same member again is allowed and
    // renews the stored token.
    Statement holder = db_.prepare("SELECT id FROM members WHERE weibo_openid = ?1");
    if (holder.bind(openid).next() && holder.integer(0) != member)
        throw Refusal{Result::Taken, QStringLiteral("该微博已绑定其他账号")};
    db_.prepare("UPDATE members SET weibo_openid = ?2, weibo_token = ?3, weibo_expiretime = ?4 WHERE id = ?1")
        .bind(member, openid, token, call.text("refreshtime"))
        .run();
    return success(QJsonObject{{"bindinfo", QJsonObject{{"openid", openid},
                                                        {"token", token},
                                                        {"refreshtoken", ""},
                                                        {"expiretime", call.text("refreshtime")},
                                                        {"is_v", "0"}}}});
}

} // namespace backend
