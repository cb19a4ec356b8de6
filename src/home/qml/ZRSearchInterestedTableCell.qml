import QtQuick
import Chengyutai.Social

// A member worth following: avatar, name with the level badge, fans and likes, and the follow button.
MemberRowView {
    objectName: "interested." + row
    detail: record.counts
    nameBadge: record.level > 0 ? "v" + Math.min(record.level, 100) : ""
}
