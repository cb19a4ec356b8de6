/*
 * Serves HTML pages from built-in resources with their blanks filled in, keeps the talent and
 * certification forms in web.sqlite, and runs the web sign-in. A sign-in is one row of
 * web_signins: signInPage creates it as waiting, the validate route moves it to scanned and ties
 * it to a member, and the login or cancel route then ends it as confirmed or cancelled. The status
 * route only reads that row. Expiry is worked out from the row's age on reading, so the routes
 * judge a code through signInState rather than by the stored state alone.
 */
#include "backend/api/WebPages.h"

#include "backend/api/Accounts.h"
#include "backend/api/Lives.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>

// Must stand before the ZXing headers, which look at it while they are being included.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace backend {

namespace {

// IF NOT EXISTS lets this run at every start without touching kept rows. The member as primary key
// limits each form to one row per member. In web_signins the member stays NULL until a phone has
// scanned the code.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS certifications (
    member INTEGER PRIMARY KEY,
    truename TEXT NOT NULL,
    idnumber TEXT NOT NULL,
    mobile TEXT NOT NULL,
    photo TEXT NOT NULL,
    at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS talent_applications (
    member INTEGER PRIMARY KEY,
    talent TEXT NOT NULL,
    intro TEXT NOT NULL,
    at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS web_signins (
    code TEXT PRIMARY KEY,
    created INTEGER NOT NULL,
    state TEXT NOT NULL,
    member INTEGER
);
)";

// Lengths count UTF-16 units. This one refuses a real name that is too long, but silently cuts the
// talent and the mobile number.
constexpr int kNameLength = 20;
constexpr int kIdLength = 18;
constexpr int kIntroLength = 200;

// A name without a resource gives empty bytes, so the page comes out blank instead of failing.
QByteArray resource(const QString& name) {
    QFile file(":/web/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt's own escaping leaves the single quote alone, which would end an attribute written in single
// quotes. The replacement comes after it so that its ampersand is not escaped a second time: it's
// becomes it&#39;s.
QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped()
        .replace(u'"', QStringLiteral("&quot;"))
        .replace(u'\'', QStringLiteral("&#39;"))
        .toUtf8();
}

/// A page of the site with its blanks filled, each value escaped for HTML.
ApiServer::Page filled(const QString& name, const std::map<QByteArray, QString>& values) {
    QByteArray body = resource(name);
    for (const auto& [blank, value] : values)
        body.replace("{{" + blank + "}}", escaped(value));
    return {.body = body};
}

// A parameter that is not in the address reads as an empty string, so its blank is filled with
// nothing.
QString queryText(const ApiServer::PageRequest& request, const char* name) {
    const auto found = request.query.find(QString::fromLatin1(name));
    return found == request.query.end() ? QString() : found->second;
}

/// The code as an SVG picture of its modules, with the quiet zone around it.
QString qrPicture(const QString& text) {
    // With no margin and a requested size of 0 by 0 the writer gives one matrix cell for each
    // module, which lets the loop below treat cells as modules.
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).encode(text.toStdString(), 0, 0);
    const int modules = matrix.width();
    const int quiet = 4;
    // Each dark module becomes a closed unit square in one path, shifted by the quiet zone: the
    // module at 0, 0 gives M4 4h1v1h-1z.
    QString rects;
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < modules; ++x)
            if (matrix.get(x, y))
                rects += QStringLiteral("M%1 %2h1v1h-1z").arg(x + quiet).arg(y + quiet);
    // The quiet zone lies on both sides, so the smallest QR code, 21 modules wide, gives a picture
    // 29 units wide.
    const int side = modules + 2 * quiet;
    const QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 %1 %1' "
                                       "shape-rendering='crispEdges'><rect width='%1' height='%1' fill='#fff'/>"
                                       "<path d='%2' fill='#181716'/></svg>")
                            .arg(side)
                            .arg(rects);
    // Base64 holds no quotes or angle brackets, so the address passes unchanged through the HTML
    // escaping in filled().
    return QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(svg.toUtf8().toBase64());
}

// Joins four 64-bit numbers from the system's secure generator into 64 hex digits. Padding keeps
// the length fixed: 0x1f becomes fourteen zeros and 1f.
QString newCode() {
    QString code;
    for (int i = 0; i < 4; ++i)
        code += QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
    return code;
}

} // namespace

WebPages::WebPages(const QString& folder, Areas& areas) : areas_(areas), db_(folder + "/web.sqlite") {
    db_.exec(kSchema);
}

// The path has to match the page registered in addRoutes.
QString WebPages::certificationUrl() const {
    return areas_.apiBase + QStringLiteral("/www/mobile/auth");
}

// The row's existence is the whole answer: the table has no column for a verdict, so no further
// stage can be reported from it.
int WebPages::certificationProgress(qint64 member) {
    return db_.number("SELECT COUNT(*) FROM certifications WHERE member = ?1", member) > 0 ? 0 : -1;
}

// A submitted form is 1 here but 0 for the certification, so the two results cannot be compared or
// swapped.
int WebPages::talentProgress(qint64 member) {
    return db_.number("SELECT COUNT(*) FROM talent_applications WHERE member = ?1", member) > 0 ? 1 : -1;
}

void WebPages::addRoutes(ApiServer& server) {
    // The handler keeps the pointer, not a copy of the name, so pass only string literals or names
    // that outlive the server.
    const auto plain = [](const char* name) {
        return [name](const ApiServer::PageRequest&) { return ApiServer::Page{.body = resource(name)}; };
    };
    server.page("/www/mobile/style.css", [](const ApiServer::PageRequest&) {
        return ApiServer::Page{.contentType = "text/css; charset=utf-8", .body = resource("style.css")};
    });
    server.page("/www/mobile/agreement", plain("agreement.html"));
    server.page("/www/mobile/rules", plain("rules.html"));
    server.page("/www/mobile/apply_check_commit", plain("submitted.html"));
    server.page("/www/mobile/apply", [](const ApiServer::PageRequest& request) {
        return filled("apply.html", {{"SECDATA", queryText(request, "secdata")}});
    });
    server.page("/www/mobile/auth", [this](const ApiServer::PageRequest& request) {
        // Stays false for a visitor without a session and for a member without a record. The
        // record holds the flag as the text "1", not as a number.
        bool bound = false;
        if (request.member)
            if (const std::optional<QJsonObject> record = areas_.accounts->record(*request.member))
                bound = record->value("check_weibo").toString() == u"1";
        return filled("auth.html", {{"SECDATA", queryText(request, "secdata")},
                                    {"MOBILE", queryText(request, "mobile")},
                                    {"WEIBO", bound ? QStringLiteral("已绑定") : QStringLiteral("去绑定")}});
    });

    server.route("/www/api/apply", Seal::None, [this](const Call& call) {
        const qint64 member = call.memberId();
        // Trimmed before it is measured, so surrounding blanks do not count: 200 characters pass
        // and 201 are refused.
        const QString intro = call.required("intro").trimmed();
        if (intro.size() > kIntroLength)
            throw Refusal{Result::BadField, QStringLiteral("介绍最多200字")};
        // A second application replaces the first along with its time. A refusal is thrown before
        // this point and leaves the earlier one in place.
        db_.prepare("INSERT OR REPLACE INTO talent_applications (member, talent, intro, at) VALUES (?1, ?2, ?3, ?4)")
            .bind(member, call.text("talent").left(kNameLength), intro, nowSeconds())
            .run();
        return success();
    });
    server.route("/www/api/certify", Seal::None, [this](const Call& call) {
        const qint64 member = call.memberId();
        const QString truename = call.required("truename").trimmed();
        const QString idnumber = call.required("idnumber").trimmed();
        // The photo must be one of our own files, uploaded through the application.
        const QString photo = Areas::stored(call.required("photo"));
        // Any of the three failures gets the same message, and nothing is written.
        if (truename.size() > kNameLength || idnumber.size() > kIdLength || !photo.startsWith(u"/files/"))
            throw Refusal{Result::BadField, QStringLiteral("认证信息不正确")};
        db_.prepare("INSERT OR REPLACE INTO certifications (member, truename, idnumber, mobile, photo, at) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
            .bind(member, truename, idnumber, call.text("mobile").left(kNameLength), photo, nowSeconds())
            .run();
        return success();
    });

    // What a shared link opens: the post with its cover, and where the application comes from.
    server.page("/share", [this](const ApiServer::PageRequest& request) {
        const std::optional<QJsonObject> post = areas_.lives->post(queryText(request, "scid"));
        // Only the body is taken from filled(), because the page it returns does not carry the
        // 404.
        if (!post)
            return ApiServer::Page{.status = 404, .body = filled("share.html", {{"TITLE", "这条内容已不在了"}}).body};
        // A post without a title shows its description in that place. Keys missing from the post
        // read as empty strings.
        const QString title = post->value("title").toString();
        return filled("share.html", {{"NAME", post->value("nickname").toString()},
                                     {"TITLE", title.isEmpty() ? post->value("desc").toString() : title},
                                     {"COVER", post->value("covers").toObject().value("b").toString()}});
    });
    server.page("/download", [](const ApiServer::PageRequest&) { return filled("download.html", {}); });

    // The web sign-in: the page shows a code; the phone validates it, then confirms or cancels.
    server.page("/web/login", [this](const ApiServer::PageRequest& request) { return signInPage(request); });
    // An unknown code is answered as expired, with the normal status, not as an error.
    server.page("/login/api/status", [this](const ApiServer::PageRequest& request) {
        return ApiServer::Page{.contentType = "application/json",
                               .body = QJsonDocument(signInState(queryText(request, "code"))).toJson()};
    });
    server.route("/login/api/validate", Seal::Pay, [this](const Call& call) {
        const qint64 member = call.memberId();
        const QString code = call.required("code");
        // Only a waiting code can be scanned, so a second phone cannot take over one that is
        // already tied to a member. The check goes through signInState, which also turns away a
        // code that is too old although its row still says waiting.
        if (signInState(code).value("state").toString() != u"waiting")
            throw Refusal{Result::NotFound, QStringLiteral("二维码已失效，请刷新网页")};
        // State and member change in one statement, so a scanned row has its member from the
        // start.
        db_.prepare("UPDATE web_signins SET state = 'scanned', member = ?2 WHERE code = ?1").bind(code, member).run();
        return success();
    });
    server.route("/login/api/login", Seal::Pay, [this](const Call& call) {
        const qint64 member = call.memberId();
        const QString code = call.required("code");
        // Only the member who scanned the code may confirm it.
        if (signInState(code).value("state").toString() != u"scanned" ||
            db_.number("SELECT member FROM web_signins WHERE code = ?1", code) != member)
            throw Refusal{Result::NotFound, QStringLiteral("二维码已失效，请刷新网页")};
        // Once confirmed, the code is no longer scanned, so repeating the call is refused.
        db_.prepare("UPDATE web_signins SET state = 'confirmed' WHERE code = ?1").bind(code).run();
        return success();
    });
    server.route("/login/api/cancel", Seal::Pay, [this](const Call& call) {
        const qint64 member = call.memberId();
        // The conditions sit in the statement itself: a code that is unknown, confirmed or scanned
        // by someone else changes no row, and the call still succeeds.
        db_.prepare("UPDATE web_signins SET state = 'cancelled' WHERE code = ?1 AND member = ?2 AND state = 'scanned'")
            .bind(call.text("code"), member)
            .run();
        return success();
    });
}

ApiServer::Page WebPages::signInPage(const ApiServer::PageRequest& request) {
    // Each opening of the page clears out rows past their life, whatever their state, so the table
    // does not keep growing.
    db_.prepare("DELETE FROM web_signins WHERE created < ?1").bind(nowSeconds() - kCodeLifeSeconds).run();
    const QString code = newCode();
    db_.prepare("INSERT INTO web_signins (code, created, state) VALUES (?1, ?2, 'waiting')")
        .bind(code, nowSeconds())
        .run();
    // The picture and the readable text carry the same address, built on the base through which
    // the browser reached the server.
    const QString text = request.base + QStringLiteral("/login/api/login?code=") + code;
    return filled("login.html", {{"CODE", code}, {"QR", qrPicture(text)}, {"TEXT", text}});
}

QJsonObject WebPages::signInState(const QString& code) {
    Statement row = db_.prepare("SELECT created, state, member FROM web_signins WHERE code = ?1");
    row.bind(code);
    if (!row.next())
        return {{"state", "expired"}};
    QString state = row.text(1);
    // A confirmed code does not age here, so a page that asks late still learns of it: confirmed
    // after 299 seconds and asked for after 305, it is still confirmed. Any other state expires
    // after 300 seconds; at exactly 300 it still holds. The stored row is not changed.
    if (state != u"confirmed" && row.integer(0) < nowSeconds() - kCodeLifeSeconds)
        state = QStringLiteral("expired");
    QJsonObject answer{{"state", state}};
    // The name is given out only after confirmation; a code that is merely scanned answers with
    // its state alone.
    if (state == u"confirmed" && !row.isNull(2))
        answer.insert("nickname", areas_.accounts->row(row.integer(2)).value("nickname"));
    return answer;
}

} // namespace backend
