#pragma once

#include "api/LiveRecords.h"
#include "api/Records.h"

#include <QList>
#include <QString>

class JsonView;

/// A red envelope as the room hears of it: the sender and gift fields, what it holds, and what this viewer's
/// opening answered. Shared by the room's queue and its comment row, so an opened envelope is opened for both.
struct ZRRedEnvelopModel {
    ZRGiftModel gift;  ///< giftid, sender memberid, nickname, avatar, ytypevt, level
    QString timestamp; ///< the envelope's id, sent back when opening
    qint64 count = 0;  ///< packets
    qint64 packetGoldCoin = 0;
    bool opened = false;
    struct Lucky {
        QString avatar;
        QString nickname;
        int ytypevt = 0;
        double money = 0;
    };
    QList<Lucky> luckListArray;
    qint64 leftPacketCount = 0;
    double balance = 0;

    /// From a red-envelope gift push; every field optional.
    static ZRRedEnvelopModel fromJson(const JsonView& json);
};

/// The answer to opening an envelope, first or again.
struct RedEnvelopeOpening {
    double balance = 0;                        ///< coins this viewer got; 0 when none were left
    qint64 leftcount = 0;                      ///< packets still unopened
    qint64 giftgetgoldcoin = 0;                ///< the viewer's gift income as the wallet keeps it
    QList<ZRRedEnvelopModel::Lucky> luckylist; ///< best luck first, as the server orders it

    static RedEnvelopeOpening fromJson(const JsonView& data);
};

/// The answer to buying an envelope.
struct RedEnvelopeBought {
    QString timestamp;
    qint64 goldcoin = 0; ///< the new balance
};

/// A taxi coupon issued for an emptied envelope.
struct CouponIssued {
    QString amount; ///< "6元"
    QString name;   ///< "滴滴打车券"
    QString expiry; ///< "2016-06-06"
};

/// A styled system message of the room: lead, message and suffix with their colours and background. The colour
/// fields keep the names the server sends, "sufifx_color" among them.
struct StyledSystemMessage {
    QString preffix;
    QString nickname;
    QString message;
    QString suffix;
    QString bg_color;
    QString bg_alpha; ///< a text, read as a whole number: "0.5" is 0
    QString message_color;
    QString preffix_color;
    QString sufifx_color;
    int level = 0;

    static StyledSystemMessage fromJson(const JsonView& json);
};
