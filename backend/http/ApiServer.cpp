/*
 * Takes a request from the listener through handle(), which settles test hooks and injected
 * faults, to serve(), which picks a stored file, a page or an API route. For a route, call() reads
 * the fields, checks the session, opens the seal and runs the handler. Envelopes leave deflated,
 * and once a route is running its refusals travel with HTTP status 200 and their own result code.
 * Routes and pages sit in tables keyed by normalised path, so both registering and looking up must
 * normalise.
 */
#include "backend/http/ApiServer.h"

#include "backend/store/Database.h"
#include "platform/ZRLiveTimer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <memory>

Q_LOGGING_CATEGORY(lcApi, "backend.api")

namespace backend {

namespace {

const QString kFaultsPath = QStringLiteral("/_faults");

// Endings are compared with case, and one that is not listed falls back to plain bytes.
QByteArray contentTypeOf(const QString& name) {
    if (name.endsWith(".png"))
        return "image/png";
    if (name.endsWith(".jpg"))
        return "image/jpeg";
    if (name.endsWith(".wav"))
        return "audio/wav";
    if (name.endsWith(".zip"))
        return "application/zip";
    if (name.endsWith(".json"))
        return "application/json";
    if (name.endsWith(".html"))
        return "text/html; charset=utf-8";
    return "application/octet-stream";
}

HttpAnswer envelopeAnswer(int status, const QJsonObject& envelope) {
    return {status, "application/json", wire::deflate(QJsonDocument(envelope).toJson(QJsonDocument::Compact)), true};
}

} // namespace

ApiServer::ApiServer(const Keys& keys, QString filesFolder, QObject* parent)
    : QObject(parent), keys_(keys), filesFolder_(std::move(filesFolder)) {}

ApiServer::~ApiServer() = default;

// All three ways of adding a route share one table, so a later one whose path normalises to the
// same text replaces the earlier.
void ApiServer::route(const QString& path, Seal seal, Handler handler) {
    routes_.insert(normalised(path), Route{seal, std::move(handler)});
}

void ApiServer::routeLater(const QString& path, Seal seal, LaterHandler handler) {
    routes_.insert(normalised(path), Route{seal, std::move(handler)});
}

void ApiServer::testHook(const QString& path, Handler handler) {
    routes_.insert(normalised(path), Route{Seal::None, std::move(handler), true});
}

bool ApiServer::start(quint16 port) {
    // Bodies spooled to disk lie beside the files, in the server's own folder.
    QDir().mkpath(filesFolder_);
    listener_ = std::make_unique<HttpListener>(
        limits_, filesFolder_,
        [this](const HttpRequest& request, const HttpListener::Respond& respond) { handle(request, respond); }, this);
    // Holds the port really bound, which differs from the argument when that is 0; base() gives a
    // usable address only after this.
    port_ = listener_->listen(port);
    return port_ != 0;
}

QString ApiServer::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

// An empty path, or one of slashes alone, gives "/".
QString ApiServer::normalised(const QString& path) {
    const QStringList pieces = path.split('/', Qt::SkipEmptyParts);
    return '/' + pieces.join('/');
}

// Expects a normalised path. The fault rules are not in the route table, so their path is compared
// by itself.
bool ApiServer::isTestHook(const QString& path) const {
    if (path == kFaultsPath)
        return true;
    const auto route = routes_.constFind(path);
    return route != routes_.cend() && route->testOnly;
}

void ApiServer::handle(const HttpRequest& request, const HttpListener::Respond& respond) {
    const QString path = normalised(request.path);
    if (isTestHook(path)) {
        // A page in a browser can send a form or text anywhere; what it sends says where it came from.
        const bool fromPage = !request.header("origin").isEmpty() || !request.header("sec-fetch-site").isEmpty() ||
                              !request.header("sec-fetch-mode").isEmpty();
        if (!testHooks_ || fromPage) {
            respond({404, "text/plain", "not found\n"});
            return;
        }
        // Answered before any fault is looked up, so a "*" rule cannot block the request that
        // would replace the rules.
        if (path == kFaultsPath) {
            respond(faultRules(request));
            return;
        }
    }
    // Looking up a fault also uses up one of its times, so it is done once per request.
    const std::optional<Fault> fault = path == kFaultsPath ? std::nullopt : faults_.take(path);
    if (!fault) {
        serve(request, respond);
        return;
    }
    qCInfo(lcApi) << "fault for" << path;
    switch (fault->action) {
    case Fault::Action::Drop:
        respond({0, {}, {}});
        break;
    case Fault::Action::Delay:
        // Goes on to serve(), not handle(), so the delayed request does not meet a second rule.
        // Request and respond are captured by value because this function returns before the timer
        // fires.
        ZRLiveTimer::after(fault->delay, this, [this, request, respond] { serve(request, respond); });
        break;
    case Fault::Action::Refuse:
        // A rule with result 4003 gives an HTTP 200 envelope carrying 4003; one with only status
        // 500 gives a plain-text 500; one with neither gives 503.
        if (fault->result != 0)
            respond(envelopeAnswer(200, failure(static_cast<Result>(fault->result), fault->msg)));
        else
            respond({fault->httpStatus ? fault->httpStatus : 503, "text/plain", "refused\n"});
        break;
    }
}

void ApiServer::serve(const HttpRequest& request, const HttpListener::Respond& respond) {
    // A name below the files folder, in at most three folders; no part but the last has a ".".
    static const QRegularExpression fileName(
        QStringLiteral("^/files/((?:[A-Za-z0-9_-]{1,64}/){0,3}[A-Za-z0-9_-]{1,64}\\.[a-z0-9]{1,4})$"));
    const QString path = normalised(request.path);
    const bool isPost = request.method == "POST";
    // "a/b/c/pic.png" matches, while "../pic.png" and "a.b/pic.png" do not. What fails the
    // pattern, or is a POST, falls through and is looked up as a page or a route.
    if (const auto match = fileName.match(path); match.hasMatch() && !isPost) {
        respond(file(match.captured(1)));
        return;
    }
    // Pages give way to POST, so one path can hold a page for GET and an API route for POST.
    if (const auto found = pages_.constFind(path); found != pages_.cend() && !isPost) {
        respond(servePage(request, found.value()));
        return;
    }
    call(request, respond);
}

void ApiServer::call(const HttpRequest& request, const HttpListener::Respond& respond) {
    const QString path = normalised(request.path);
    const auto route = routes_.constFind(path);
    if (route == routes_.cend()) {
        respond(envelopeAnswer(404, failure(Result::NotFound, QStringLiteral("没有这个接口"))));
        return;
    }
    if (request.method != "POST") {
        respond(envelopeAnswer(405, failure(Result::BadField, QStringLiteral("请用POST"))));
        return;
    }

    Call call;
    call.path = path;
    call.base = base();
    call.peer = request.peer.toString();
    const QByteArray contentType = request.header("content-type");
    if (contentType.startsWith("multipart/form-data")) {
        // For `boundary="abc"; charset=x` this skips the 9 characters of "boundary=", cuts at the
        // semicolon and strips the quotes, leaving abc. Without a boundary the text stays empty,
        // which parseMultipart() rejects, and the call ends in a 400.
        const qsizetype at = contentType.indexOf("boundary=");
        QByteArray boundary = at < 0 ? QByteArray{} : contentType.mid(at + 9);
        if (const qsizetype end = boundary.indexOf(';'); end >= 0)
            boundary.truncate(end);
        boundary = boundary.trimmed();
        // A lone quote both starts and ends the text, so the size test keeps the length below from
        // going negative.
        if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() > 1)
            boundary = boundary.mid(1, boundary.size() - 2);
        if (!parseMultipart(request.body, boundary, call.fields, call.uploads)) {
            respond(envelopeAnswer(400, failure(Result::BadField, QStringLiteral("上传内容无法读取"))));
            return;
        }
    } else {
        call.fields = wire::parseForm(request.body);
    }
    // Read before the seal is opened and the query merged, so only a plain body field sets it; a
    // sealed "deviceid" reaches the fields but not this member.
    call.deviceId = call.text("deviceid");

    // The call is kept for what decorates its envelope, which may come after this function has returned.
    const auto shared = std::make_shared<Call>();
    // Until the call is copied into it further down, the shared Call is empty, so a refusal over
    // the session or the seal reaches the decoration without path, fields or member. When a
    // decoration throws, the envelope goes out with whatever it had added by then.
    const auto decorated = [decoration = decoration_, shared](QJsonObject envelope) {
        if (decoration) {
            try {
                decoration(*shared, envelope);
            } catch (const std::exception& error) {
                qCWarning(lcApi) << shared->path << "decoration failed:" << error.what();
            }
        }
        return envelope;
    };
    // Refusal does not derive from std::exception and needs its own catch. A LaterHandler is
    // covered only until it returns; work it finishes afterwards has to report failure through its
    // reply.
    const auto guarded = [&](const auto& work) {
        try {
            work();
        } catch (const Refusal& refusal) {
            respond(envelopeAnswer(200, decorated(failure(refusal.code, refusal.msg))));
        } catch (const std::exception& error) {
            qCWarning(lcApi) << path << "failed:" << error.what();
            respond(envelopeAnswer(200, failure(Result::Internal, QStringLiteral("服务器繁忙，请稍后再试"))));
        }
    };
    guarded([&] {
        // Text that does not open is refused at once. Text that opens but names no current session
        // only leaves the member empty, so routes that need no sign-in still work and the others
        // are refused by memberId().
        if (const QString secdata = call.text("secdata"); !secdata.isEmpty()) {
            if (!wire::open(keys_.secdata, secdata.toLatin1()))
                throw Refusal{Result::Seal, QStringLiteral("签名错误")};
            call.member = sessionMember(secdata);
        }
        // Must come before the query is merged: the sealed text is then taken from the body alone,
        // and the values it holds are not displaced by those in the address.
        openSeal(route->seal, call);
        // An address that the server handed out may carry fields of its own (a web sign-in's code); what the body
        // says wins.
        if (!request.query.isEmpty())
            for (const auto& [name, value] : wire::parseForm(request.query))
                call.fields.emplace(name, value);
        *shared = call;
        if (const auto* now = std::get_if<Handler>(&route->handler)) {
            respond(envelopeAnswer(200, decorated((*now)(call))));
            return;
        }
        // The reply may run long after this function has returned, so it holds copies of respond
        // and decorated and refers to no local.
        std::get<LaterHandler>(route->handler)(call, [respond, decorated](const QJsonObject& envelope) {
            respond(envelopeAnswer(200, decorated(envelope)));
        });
    });
}

// Replaces the sealed field by the fields inside it, or throws. Sign-in text only has to open
// under its key; the two payment kinds open under a shared key and must also carry a "sign" that
// verifies under the key of their own kind.
void ApiServer::openSeal(Seal seal, Call& call) const {
    if (seal == Seal::None)
        return;
    const bool isSignIn = seal == Seal::SignIn;
    const QString field = isSignIn ? QStringLiteral("_field") : QStringLiteral("payparams");
    const std::optional<QByteArray> plain =
        wire::open(isSignIn ? keys_.signin : keys_.payseal, call.text(field).toLatin1());
    if (!plain)
        throw Refusal{Result::Seal, QStringLiteral("签名错误")};
    Fields sealed = wire::parseForm(*plain);
    if (!isSignIn) {
        const auto signature = sealed.find("sign");
        if (signature == sealed.end())
            throw Refusal{Result::Seal, QStringLiteral("签名错误")};
        // The signature covers the other fields, so it has to leave the set before the text to
        // verify is rebuilt, and it is copied first because erasing destroys it.
        const QByteArray given = signature->second.toLatin1();
        sealed.erase(signature);
        if (!wire::verify(seal == Seal::RedPacket ? keys_.redpacket : keys_.pay, wire::queryText(sealed), given))
            throw Refusal{Result::Seal, QStringLiteral("签名错误")};
    }
    // The sealed fields are the call's own; only the client-wide ones travel beside them.
    call.fields.erase(field);
    // Assignment lets sealed values win: with a plain "coin" of 1 beside a sealed one of 50, the
    // handler sees 50.
    for (auto& [name, value] : sealed)
        call.fields[name] = std::move(value);
}

void ApiServer::page(const QString& path, const PageHandler& handler) {
    pages_.insert(normalised(path), handler);
}

// Empty unless the text opens, names a numeric member, has an access token and passes the session
// check; with no check set, no session is accepted.
std::optional<qint64> ApiServer::sessionMember(const QString& secdata) const {
    const std::optional<QByteArray> session = wire::open(keys_.secdata, secdata.toLatin1());
    if (!session)
        return std::nullopt;
    const QJsonObject values = QJsonDocument::fromJson(*session).object();
    bool isNumber = false;
    // Going through a variant and a string accepts the id both as the number 42 and as the text
    // "42".
    const qint64 member = values.value("memberid").toVariant().toString().toLongLong(&isNumber);
    const QString token = values.value("accesstoken").toString();
    const QString refresh = values.value("refreshtoken").toString();
    if (isNumber && !token.isEmpty() && sessionCheck_ && sessionCheck_(member, token, refresh))
        return member;
    return std::nullopt;
}

ApiServer::Answer ApiServer::servePage(const HttpRequest& request, const PageHandler& handler) const {
    // The application appends "?secdata=" even after a query, so a "?" inside the query starts a field too.
    QByteArray query = request.query;
    // "id=5?secdata=X" becomes "id=5&secdata=X", which parses as two fields.
    query.replace('?', '&');
    PageRequest page{.path = normalised(request.path), .query = wire::parseForm(query), .base = base()};
    // Unlike call(), a session text that does not open is no error here: the page is still made,
    // with no member.
    if (const auto secdata = page.query.find("secdata"); secdata != page.query.end())
        page.member = sessionMember(secdata->second);
    try {
        const Page answer = handler(page);
        return {answer.status, answer.contentType, answer.body};
    } catch (const std::exception& error) {
        qCWarning(lcApi) << page.path << "failed:" << error.what();
        return {500, "text/plain; charset=utf-8", "服务器繁忙，请稍后再试\n"};
    }
}

// The name must already have matched the pattern in serve(), which is what holds it below the
// files folder.
ApiServer::Answer ApiServer::file(const QString& name) const {
    QFile file(filesFolder_ + '/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return {404, "text/plain", "not found\n"};
    return {200, contentTypeOf(name), file.readAll()};
}

// A POST replaces the rules and any other method only reads them; on success both answer with the
// rules now in force.
ApiServer::Answer ApiServer::faultRules(const HttpRequest& request) {
    if (request.method == "POST") {
        // Only JSON, which a page cannot send elsewhere without asking first.
        if (!request.header("content-type").startsWith("application/json"))
            return {415, "text/plain", "rules are application/json\n"};
        QJsonParseError parse;
        const QJsonDocument document = QJsonDocument::fromJson(request.body, &parse);
        // Starts as the JSON parser's message and is overwritten by set() when a rule is at fault.
        QString error = parse.errorString();
        if (!document.isArray() || !faults_.set(document.array(), &error))
            return {400, "text/plain", error.toUtf8() + '\n'};
    }
    return {200, "application/json", QJsonDocument(faults_.toJson()).toJson(QJsonDocument::Compact)};
}

} // namespace backend
