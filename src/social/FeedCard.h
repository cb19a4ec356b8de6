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

/// The card of a post, with "kind" one of "live", "replay", "photo" or "" (no card).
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
