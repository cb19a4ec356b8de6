/*
 * Turns the room's catalogue entries and viewer into purchase requests on the API client, and
 * reduces both kinds of answer to one Outcome: nothing for success, a text for failure.
 */
#include "comments/HttpRoomPurchases.h"

#include "api/ZRLiveHttpClient.h"

namespace {

// The result always holds a value, since an empty optional would read as success. A server error
// with a message gives that message; other errors give an empty string, for which the caller picks
// its own wording.
std::optional<QString> failureText(const ApiError& error) {
    return error.kind == ApiError::Kind::Server && !error.message.isEmpty() ? error.message : QString();
}

} // namespace

void HttpRoomPurchases::buyBullet(const QString& scid, const QString& anchorId, const QString& text, QObject* context,
                                  Outcome done) {
    const std::optional<ZRGiftModel> price = room_.bulletPrice();
    // Without a catalogue entry the request still goes out, with "0" as the gift id.
    room_.api().buyBullet(price ? price->giftid : QStringLiteral("0"), room_.viewer().memberId, anchorId, scid, text,
                          {.context = context,
                           .success = [done](qint64) { done(std::nullopt); },
                           .failure = [done](const ApiError& error) { done(failureText(error)); }});
}

void HttpRoomPurchases::buyAnchorEnvelope(const QString& scid, QObject* context, Outcome done) {
    const std::optional<ZRGiftModel> gift = room_.anchorEnvelope();
    room_.api().buyRedEnvelop(gift ? gift->giftid : QString(), room_.viewer().memberId, scid, true,
                              {.context = context,
                               .success = [done](const RedEnvelopeBought&) { done(std::nullopt); },
                               .failure = [done](const ApiError& error) { done(failureText(error)); }});
}
