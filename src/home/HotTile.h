#pragma once

#include "api/Records.h"

#include <QVariantMap>

/// What a tile of the hot grid shows; every key is set for every record, so a reused tile is cleared.
namespace hot_tile {

/// "live", "replay", "topic" or "" for a record that opens nothing.
QVariantMap tile(const ZRLiveModel& record);

/// What a tap on the tile opens: the live room, the replay or the topic page; nothing for any other tile.
void open(const QVariantMap& tile);

} // namespace hot_tile
