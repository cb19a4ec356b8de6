#include "backend/http/ApiServer.h"

#include "backend/store/Database.h"
#include "platform/ZRLiveTimer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

Q_LOGGING_CATEGORY(lcApi, "backend.api")

namespace backend {

namespace {

/// The largest body taken; a phone's photo or voice clip is well below it.
constexpr qsizetype kMaxBody = 32 * 1024 * 1024;

const QString kFaultsPath = QStringLiteral("/_faults");

QByteArray header(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QByteArray statusText(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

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

} // namespace

ApiServer::ApiServer(const Keys& keys, QString filesFolder, QObject* parent)
    : QAbstractHttpServer(parent), keys_(keys), filesFolder_(std::move(filesFolder)) {}

void ApiServer::route(const QString& path, Seal seal, Handler handler) {
    routes_.insert(normalised(path), {seal, std::move(handler)});
}

bool ApiServer::start(quint16 port) {
    port_ = listen(QHostAddress::LocalHost, port);
    return port_ != 0;
}

QString ApiServer::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QString ApiServer::normalised(const QString& path) {
    const QStringList pieces = path.split('/', Qt::SkipEmptyParts);
    return '/' + pieces.join('/');
}

bool ApiServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    Incoming incoming{normalised(request.url().path()), request.method() == QHttpServerRequest::Method::Post,
                      header(request, "content-type"), request.body(),
                      request.url().query(QUrl::FullyEncoded).toLatin1()};
    const std::optional<Fault> fault = incoming.path == kFaultsPath ? std::nullopt : faults_.take(incoming.path);
    if (!fault) {
        serve(incoming, socket);
        return true;
    }
    qCInfo(lcApi) << "fault for" << incoming.path;
    switch (fault->action) {
    case Fault::Action::Drop:
        socket->abort();
        break;
    case Fault::Action::Delay:
        ZRLiveTimer::after(fault->delay, socket, [this, incoming, socket] { serve(incoming, socket); });
        break;
    case Fault::Action::Refuse:
        if (fault->result != 0) {
            const QJsonObject envelope = failure(static_cast<Result>(fault->result), fault->msg);
            write(socket, {200, "application/json",
                           wire::deflate(QJsonDocument(envelope).toJson(QJsonDocument::Compact)), true});
        } else {
            write(socket, {fault->httpStatus ? fault->httpStatus : 503, "text/plain", "refused\n"});
        }
        break;
    }
    return true;
}

void ApiServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    write(socket, {404, "text/plain", "not found\n"});
}

void ApiServer::serve(const Incoming& incoming, QTcpSocket* socket) {
    if (socket->state() == QAbstractSocket::ConnectedState)
        write(socket, answer(incoming));
}

ApiServer::Answer ApiServer::answer(const Incoming& incoming) {
    // A name below the files folder, in at most three folders; no part but the last has a ".".
    static const QRegularExpression fileName(
        QStringLiteral("^/files/((?:[A-Za-z0-9_-]{1,64}/){0,3}[A-Za-z0-9_-]{1,64}\\.[a-z0-9]{1,4})$"));
    if (const auto match = fileName.match(incoming.path); match.hasMatch() && !incoming.isPost)
        return file(match.captured(1));
    if (incoming.path == kFaultsPath)
        return faultRules(incoming);
    if (const auto found = pages_.constFind(incoming.path); found != pages_.cend() && !incoming.isPost)
        return servePage(incoming, found.value());
    int status = 200;
    const QJsonObject envelope = call(incoming, status);
    return {status, "application/json", wire::deflate(QJsonDocument(envelope).toJson(QJsonDocument::Compact)), true};
}

QJsonObject ApiServer::call(const Incoming& incoming, int& status) {
    const auto route = routes_.constFind(incoming.path);
    if (route == routes_.cend()) {
        status = 404;
        return failure(Result::NotFound, QStringLiteral("没有这个接口"));
    }
    if (!incoming.isPost) {
        status = 405;
        return failure(Result::BadField, QStringLiteral("请用POST"));
    }
    if (incoming.body.size() > kMaxBody) {
        status = 413;
        return failure(Result::BadField, QStringLiteral("内容太大"));
    }

    Call call;
    call.path = incoming.path;
    call.base = base();
    if (incoming.contentType.startsWith("multipart/form-data")) {
        const qsizetype at = incoming.contentType.indexOf("boundary=");
        QByteArray boundary = at < 0 ? QByteArray{} : incoming.contentType.mid(at + 9);
        if (const qsizetype end = boundary.indexOf(';'); end >= 0)
            boundary.truncate(end);
        boundary = boundary.trimmed();
        if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() > 1)
            boundary = boundary.mid(1, boundary.size() - 2);
        if (!parseMultipart(incoming.body, boundary, call.fields, call.uploads)) {
            status = 400;
            return failure(Result::BadField, QStringLiteral("上传内容无法读取"));
        }
    } else {
        call.fields = wire::parseForm(incoming.body);
    }
    call.deviceId = call.text("deviceid");

    try {
        if (const QString secdata = call.text("secdata"); !secdata.isEmpty()) {
            if (!wire::open(keys_.secdata, secdata.toLatin1()))
                throw Refusal{Result::Seal, QStringLiteral("签名错误")};
            call.member = sessionMember(secdata);
        }
        openSeal(route->first, call);
        // An address that the server handed out may carry fields of its own (a web sign-in's code); what the body
        // says wins.
        if (!incoming.query.isEmpty())
            for (const auto& [name, value] : wire::parseForm(incoming.query))
                call.fields.emplace(name, value);
        return route->second(call);
    } catch (const Refusal& refusal) {
        return failure(refusal.code, refusal.msg);
    } catch (const std::exception& error) {
        qCWarning(lcApi) << incoming.path << "failed:" << error.what();
        return failure(Result::Internal, QStringLiteral("服务器繁忙，请稍后再试"));
    }
}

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
        const QByteArray given = signature->second.toLatin1();
        sealed.erase(signature);
        if (!wire::verify(seal == Seal::RedPacket ? keys_.redpacket : keys_.pay, wire::queryText(sealed), given))
            throw Refusal{Result::Seal, QStringLiteral("签名错误")};
    }
    // The sealed fields are the call's own; only the client-wide ones travel beside them.
    call.fields.erase(field);
    for (auto& [name, value] : sealed)
        call.fields[name] = std::move(value);
}

ApiServer::Answer ApiServer::file(const QString& name) const {
    QFile file(filesFolder_ + '/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return {404, "text/plain", "not found\n"};
    return {200, contentTypeOf(name), file.readAll()};
}

ApiServer::Answer ApiServer::faultRules(const Incoming& incoming) {
    if (incoming.isPost) {
        QJsonParseError parse;
        const QJsonDocument document = QJsonDocument::fromJson(incoming.body, &parse);
        QString error = parse.errorString();
        if (!document.isArray() || !faults_.set(document.array(), &error))
            return {400, "text/plain", error.toUtf8() + '\n'};
    }
    return {200, "application/json", QJsonDocument(faults_.toJson()).toJson(QJsonDocument::Compact)};
}

void ApiServer::page(const QString& path, const PageHandler& handler) {
    pages_.insert(normalised(path), handler);
}

std::optional<qint64> ApiServer::sessionMember(const QString& secdata) const {
    const std::optional<QByteArray> session = wire::open(keys_.secdata, secdata.toLatin1());
    if (!session)
        return std::nullopt;
    const QJsonObject values = QJsonDocument::fromJson(*session).object();
    bool isNumber = false;
    const qint64 member = values.value("memberid").toVariant().toString().toLongLong(&isNumber);
    const QString token = values.value("accesstoken").toString();
    if (isNumber && !token.isEmpty() && sessionCheck_ && sessionCheck_(member, token))
        return member;
    return std::nullopt;
}

ApiServer::Answer ApiServer::servePage(const Incoming& incoming, const PageHandler& handler) const {
    // The application appends "?secdata=" even after a query, so a "?" inside the query starts a field too.
    QByteArray query = incoming.query;
    query.replace('?', '&');
    PageRequest request{.path = incoming.path, .query = wire::parseForm(query), .base = base()};
    if (const auto secdata = request.query.find("secdata"); secdata != request.query.end())
        request.member = sessionMember(secdata->second);
    try {
        const Page page = handler(request);
        return {page.status, page.contentType, page.body};
    } catch (const std::exception& error) {
        qCWarning(lcApi) << incoming.path << "failed:" << error.what();
        return {500, "text/plain; charset=utf-8", "服务器繁忙，请稍后再试\n"};
    }
}

void ApiServer::write(QTcpSocket* socket, const Answer& answer) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + statusText(answer.status) + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    if (answer.deflated)
        head += "Content-Encoding: deflate\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n";
    socket->write(head + answer.body);
}

} // namespace backend
