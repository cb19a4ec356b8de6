#pragma once

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "comments/CommentsRoom.h"
#include "comments/HttpRoomPurchases.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "tests/support/PlatformTest.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>

/// The real backend on free ports over a folder of its own, and clients signed in as its demo members.
class LocalBackend : public PlatformTest {
protected:
    struct Member {
        ClientIdentity identity;
        RoomPerson person;
    };

    ~LocalBackend() override {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(10000);
        }
    }

    void SetUp() override {
        process_.setProgram(QCoreApplication::applicationDirPath() + "/chengyutai-backend");
        process_.setArguments({"--data", data_.path()});
        process_.start();
        QByteArray out;
        ASSERT_TRUE(waitUntil([&] {
            out += process_.readAllStandardOutput();
            return out.endsWith("ready\n") || process_.state() == QProcess::NotRunning;
        }));
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith("api "))
                apiUrl_ = QUrl(QString::fromUtf8(line.mid(4)));
        ASSERT_TRUE(apiUrl_.isValid()) << out.toStdString();
        QSettings keys(data_.path() + "/keys.ini", QSettings::IniFormat);
        keys.beginGroup("keys");
        ServerSettings settings;
        settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = apiUrl_;
        settings.keys = {keys.value("secdata").toByteArray(), keys.value("signin").toByteArray(),
                         keys.value("pay").toByteArray(), keys.value("payseal").toByteArray(),
                         keys.value("redpacket").toByteArray()};
        environment_.emplace(SettingsByMode{{BuildMode::Release, settings}}, "1.0.0");
        api_.emplace(*environment_, folder.filePath("api"));
    }

    /// The one client, speaking for the member from now on.
    ZRLiveHttpClient& as(const Member& member) {
        api_->transport().setIdentity(member.identity);
        return *api_;
    }

    /// A client signed in as the demo member with that phone number.
    Member signIn(const QString& phone) {
        Member member;
        std::optional<ZRLiveLoginUser> user;
        as(member).call(
            ApiRequest{.path = "/member/api/login",
                       .fields = {{"loginname", phone}, {"password", "123456"}},
                       .seal = ApiRequest::Seal::SignIn},
            Callbacks<ZRLiveLoginUser>{.context = &owner_, .success = [&](const ZRLiveLoginUser& u) { user = u; }},
            [](const Envelope& e) { return std::optional(ZRLiveLoginUser::fromJson(e.data)); });
        EXPECT_TRUE(waitUntil([&] { return user.has_value(); })) << phone.toStdString();
        if (!user)
            return member;
        member.identity = {
            .memberid = user->memberid, .accessToken = user->accesstoken, .refreshToken = user->refreshtoken};
        member.person = {.memberId = user->memberid,
                         .nickname = user->nickname,
                         .avatar = user->avatar,
                         .level = int(user->level),
                         .ytypevt = user->ytypevt};
        return member;
    }

    /// Sends a call and waits for its end; nothing for a failure.
    template <typename T, typename Parse>
    std::optional<T> ask(const Member& member, const ApiRequest& request, Parse parse, ApiError* error = nullptr) {
        std::optional<T> value;
        bool done = false;
        as(member).call(request,
                        Callbacks<T>{.context = &owner_,
                                     .success =
                                         [&](const T& v) {
                                             value = v;
                                             done = true;
                                         },
                                     .failure =
                                         [&](const ApiError& e) {
                                             if (error)
                                                 *error = e;
                                             done = true;
                                         }},
                        parse);
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return value;
    }

    /// The anchor starts a live of its own; its scid.
    QString startLive(Member& anchor) {
        return ask<QString>(anchor,
                            ApiRequest{.path = "/live/api/create_live_video", .fields = {{"title", "红包时间"}}},
                            [](const Envelope& e) { return std::optional(e.data["scid"].text()); })
            .value_or(QString());
    }

    /// The catalogue's entries that are not on show: the bullet price (type 1) and the anchor's envelope (type 2).
    std::optional<ZRGiftModel> hiddenGift(Member& member, int type) {
        return ask<ZRGiftModel>(member,
                                ApiRequest{.base = ApiRequest::Base::Pay,
                                           .path = "/gift/api/get_gift_list",
                                           .fields = {{"giftVersion", "0"}},
                                           .seal = ApiRequest::Seal::Payment},
                                [type](const Envelope& e) -> std::optional<ZRGiftModel> {
                                    const JsonView list = e.data["nodisplay"];
                                    for (qsizetype i = 0; i < list.size(); ++i)
                                        if (list[i]["type"].integer() == type) {
                                            ZRGiftModel gift = ZRGiftModel::fromJson(list[i]);
                                            gift.price = list[i]["goldcoin"].integer();
                                            return gift;
                                        }
                                    return std::nullopt;
                                });
    }

    qint64 coins(Member& member) {
        return ask<qint64>(member,
                           ApiRequest{.base = ApiRequest::Base::Pay,
                                      .path = "/wallet/api/get_simple_wallet",
                                      .fields = {{"memberid", member.person.memberId}},
                                      .seal = ApiRequest::Seal::Payment},
                           [](const Envelope& e) { return std::optional(e.data["goldcoin"].integer()); })
            .value_or(-1);
    }

    /// Lays a rule of the backend's faults over the calls.
    void fault(const QByteArray& rules) {
        QNetworkRequest request(QUrl(apiUrl_.toString() + "/_faults"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkAccessManager network;
        QNetworkReply* reply = network.post(request, rules);
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        reply->deleteLater();
    }

    QTemporaryDir data_;
    QProcess process_;
    QUrl apiUrl_;
    std::optional<ZRLiveAppEnvironment> environment_;
    std::optional<ZRLiveHttpClient> api_;
    QObject owner_;
};

/// A room as the live room would be to comments: one member watching one live.
class TestRoom : public CommentsRoom {
public:
    /// Every call of the room speaks for its viewer.
    TestRoom(ZRLiveHttpClient& api, ClientIdentity identity, RoomPerson viewer, QString scid, QString anchor)
        : api_(api), identity_(std::move(identity)), viewer_(std::move(viewer)), scid_(std::move(scid)),
          anchor_(std::move(anchor)) {}

    QString scid() const override { return scid_; }
    QString anchorMemberId() const override { return anchor_; }
    RoomPerson viewer() const override { return viewer_; }
    bool followsAnchor() const override { return false; }
    std::optional<ZRGiftModel> bulletPrice() const override { return bullet; }
    std::optional<ZRGiftModel> anchorEnvelope() const override { return envelope; }
    ZRLiveHttpClient& api() const override {
        api_.transport().setIdentity(identity_);
        return api_;
    }
    RoomPurchases& purchases() const override { return purchases_; }

    void page(QString scid) {
        scid_ = std::move(scid);
        emit liveChanged();
    }

    std::optional<ZRGiftModel> bullet;
    std::optional<ZRGiftModel> envelope;

private:
    ZRLiveHttpClient& api_;
    ClientIdentity identity_;
    RoomPerson viewer_;
    QString scid_;
    QString anchor_;
    mutable HttpRoomPurchases purchases_{*this};
};
