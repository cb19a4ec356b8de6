/*
 * Serves the calls that belong to no single area: client configuration, uploads, the choice of
 * stream hosts and feedback. An uploaded file goes from upload(), which picks and checks the part,
 * to store(), which names and writes it, and comes back as a full address. Where there is no
 * stream relay, the configuration and the scheduling answer with empty lists instead of failing.
 */
#include "backend/api/Common.h"

#include "backend/api/Accounts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcCommon, "backend.common")

namespace backend {

namespace {

// 20 MiB, or 20,971,520 bytes; a file of exactly this size still passes.
constexpr qsizetype kMaxUpload = 20 * 1024 * 1024;
/// How long a client may keep the scheduling service's addresses.
constexpr int kAddressLifeSeconds = 600;
/// The least time between two paid bullets of a member.
constexpr int kBulletSeconds = 3;

/// The extension for the bytes by what they start with; what is none of these is kept as ".bin".
QString extensionOf(const QByteArray& bytes) {
    // The literals are compared up to their first zero byte, so a signature that contains one
    // would need a QByteArray of explicit length.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpg";
    // RIFF also holds other formats, such as AVI, so the type at bytes 8 to 11 decides. For
    // shorter input mid() returns less, and the check simply fails.
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE")
        return "wav";
    if (bytes.startsWith("#!AMR"))
        return "amr";
    // Formats packed as ZIP, such as DOCX, start the same way and are also kept as ".zip".
    if (bytes.startsWith("PK\x03\x04"))
        return "zip";
    return "bin";
}

} // namespace

Common::Common(QString filesFolder, Areas& areas, std::chrono::seconds readMessageInterval)
    : filesFolder_(std::move(filesFolder)), areas_(areas), readMessageInterval_(readMessageInterval) {
    // The parameter has been moved from by now, so the member is used. mkpath() also succeeds when
    // the folder is already there.
    QDir().mkpath(filesFolder_);
}

// The name is two random 64-bit numbers in hex, at most 32 characters, and so fits the pattern by
// which Areas recognises its own files.
QString Common::store(const QByteArray& bytes) {
    const QString name = QString::fromLatin1(QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
                                             QByteArray::number(QRandomGenerator::system()->generate64(), 16)) +
                         '.' + extensionOf(bytes);
    // QSaveFile writes to a temporary file that commit() renames. commit() is reached only after
    // all bytes were written, so a failure leaves no half file under the final name.
    QSaveFile file(filesFolder_ + '/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw StoreError(file.errorString().toStdString());
    return "/files/" + name;
}

QJsonObject Common::upload(const Call& call, const QString& part) {
    call.memberId();
    const Upload* file = nullptr;
    // The part asked for wins over "file" in whatever order they come: with "file" first and
    // "headface" second, a headface upload takes the second. "file" serves only while nothing else
    // was found.
    for (const Upload& upload : call.uploads)
        if (upload.field == part || (!file && upload.field == "file"))
            file = &upload;
    if (!file || file->bytes.isEmpty())
        throw Refusal{Result::BadField, QStringLiteral("缺少文件%1").arg(part)};
    if (file->bytes.size() > kMaxUpload)
        throw Refusal{Result::BadField, QStringLiteral("文件太大")};
    return success(QJsonObject{{"url", areas_.url(store(file->bytes))}});
}

void Common::addRoutes(ApiServer& server) {
    server.route("/common/api/config", Seal::None, [this](const Call&) {
        // Takes a pointer to the LiveStreams method, so that both lists share one check for a
        // missing relay.
        const auto bases = [this](QStringList (LiveStreams::*which)() const) {
            return QJsonArray::fromStringList(areas_.streams ? (areas_.streams->*which)() : QStringList{});
        };
        // "{scid}" goes out literally, as a placeholder in the address.
        const QString page = areas_.apiBase + "/share?scid={scid}";
        return success(QJsonObject{{"isonline", true},
                                   {"readmsg_interval", static_cast<qint64>(readMessageInterval_.count())},
                                   {"danmu_switch", 1},
                                   {"danmu_interval", kBulletSeconds},
                                   {"share_title", QStringLiteral("澄屿台")},
                                   {"share_content", QStringLiteral("来澄屿台看直播")},
                                   {"live_play_url", page},
                                   {"live_picture_url", page},
                                   {"download_url", areas_.apiBase + "/download"},
                                   {"play_bases", bases(&LiveStreams::playBases)},
                                   {"playback_bases", bases(&LiveStreams::replayBases)},
                                   {"launcharr", QJsonArray{}}});
    });
    server.route("/common/api/get_live_room_config", Seal::None, [this](const Call&) {
        return success(QJsonObject{{"host", areas_.roomHost},
                                   {"sdkcode", 1},
                                   {"heartbeat_interval", 10},
                                   {"read_timeout", 15},
                                   {"write_timeout", 15},
                                   {"all_timeout", 60},
                                   {"max_fail", 3}});
    });
    server.route("/common/api/upload_file", Seal::None, [this](const Call& call) { return upload(call, "file"); });
    server.route("/common/api/upload_headface", Seal::None,
                 [this](const Call& call) { return upload(call, "headface"); });
    // The delivery network's scheduling: the hosts that serve a publish address or a play base, best first.
    server.route("/cdn/api/schedule", Seal::None, [this](const Call& call) {
        const QString asked = call.required("base");
        const QString kind = call.required("kind");
        if (kind != "publish" && kind != "play")
            throw Refusal{Result::BadField, QStringLiteral("kind 只能是 play 或 publish")};
        // Stays empty without a relay, and for an address that is not ours; the call succeeds all
        // the same.
        QStringList hosts;
        if (areas_.streams)
            hosts = kind == "publish" ? areas_.streams->publishHosts(asked) : areas_.streams->playHosts(asked);
        return success(QJsonObject{{"list", QJsonArray::fromStringList(hosts)}, {"ttl", kAddressLifeSeconds}});
    });
    // Feedback goes only to the log, cut to 500 UTF-16 units.
    server.route("/widget/api/feedback", Seal::None, [](const Call& call) {
        qCInfo(lcCommon).noquote() << "feedback of type" << call.text("type") << ":"
                                   << call.required("content").left(500);
        return success();
    });
}

} // namespace backend
