#pragma once

#include "comments/tests/TestRoom.h"
#include "tests/support/BackendFixture.h"

/// The real backend on free ports, and one client that speaks for whichever demo member a call is made as.
class LocalBackend : public BackendFixture {
protected:
    struct Member {
        ClientIdentity identity;
        RoomPerson person;
    };

    /// The one client, speaking for the member from now on.
    ZRLiveHttpClient& as(const Member& member) {
        client->transport().setIdentity(member.identity);
        return *client;
    }

    /// Signs the demo member with that phone number in; later calls speak for it through `as`.
    Member member(const QString& phone) {
        Member member;
        EXPECT_TRUE(signInThroughApi(*client, phone)) << phone.toStdString();
        const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
        if (!user)
            return member;
        member.identity = client->transport().identity();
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

    /// Lays rules of the backend's faults over the calls.
    void fault(const QByteArray& rules) { EXPECT_TRUE(backend.setFaults(rules)); }

    QObject owner_;
};
