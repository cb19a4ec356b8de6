#pragma once

#include "api/Records.h"

#include <QVariantMap>

#include <memory>

class PagedListModel;

/// What one post's card shows in every feed: a live, a replay or a photo. Views bind to the map; every key is set
/// for every post, so a reused card never keeps what the post before it showed.
namespace feed_card {

enum class Kind { None, Live, Photo, Replay };

/// A photo is `type` 1; a live `type` 0 with `status` 10; a replay `type` 0 with `status` 11 or more; anything else
/// has no card.
Kind kindOf(const ZRLiveModel& post);
QString kindName(Kind kind);

/// The card's measures in points: a top bar with the author, a square picture as wide as the card, then the text
/// and, for replays and photos, a row of like, comment and share buttons. Feeds leave a gap below each card.
inline constexpr double kTopBarHeight = 54;
inline constexpr double kButtonRowHeight = 45;
inline constexpr double kGap = 7;
/// A photo's text in a feed shows at most two lines, 44 points.
inline constexpr double kClippedTextHeight = 44;

/// How high a post's text stands at a card's width: rich text at 15 points, 30 points narrower than the card.
int textHeight(const QString& text, double width);
/// The whole card: a live's text and its margins under the picture; a replay's and a photo's besides their button
/// row. A post's detail page shows its photo this way, with its whole text.
double fullHeight(const ZRLiveModel& post, double width);
/// The card in a feed: lives and replays as fullHeight(), a photo with at most two lines of its text.
double feedHeight(const ZRLiveModel& post, double width);

/// The card of a post, with "kind" one of "live", "replay", "photo" or "" (no card). It carries its text as styled
/// rich text and its heights at the screen's width, measured once for the record.
QVariantMap card(const ZRLiveModel& post);

/// The record a card or tile keeps under "post", for a room that opens with its video already playing; nothing for a
/// row without one.
QVariant keepPost(const ZRLiveModel& post);
std::shared_ptr<const ZRLiveModel> postOf(const QVariantMap& row);

/// How long ago a moment was, by the platform clock: "刚刚", seconds, minutes, hours, days and weeks ago, then the
/// local date, with the year once it is a year old.
QString timeStringWithInterval(double secondsSince1970);

/// The verification badge of an author: "ZRLiveYellowVSmall", "ZRLiveRedVSmall" or nothing.
QString badgeFor(int ytypevt);

/// Takes every row of the post out of a list of cards or tiles.
void removePost(PagedListModel& list, const QString& scid);
/// Every card of the post shows its new description.
void rewritePost(PagedListModel& list, const QString& scid, const QString& desc);

} // namespace feed_card
