/*
 * Serves topics as rows cut into the text before, at and after the typed key, so a view can style
 * the middle part. reload() stores topics and key together, and data() works out the cut through
 * match() at each request.
 */
#include "going_live/topics/TopicHints.h"

// A valid parent is a topic, and topics have no children.
int TopicHints::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(topics_.size());
}

std::pair<qsizetype, qsizetype> TopicHints::match(const QString& topic, const QString& key) {
    // indexOf() would find an empty key at 0.
    if (key.isEmpty())
        return {-1, 0};
    // Searched in the topic as it stands, so the range is one of its own units even where lower-casing changes
    // the length.
    const qsizetype at = topic.indexOf(key, 0, Qt::CaseInsensitive);
    return {at, at < 0 ? 0 : key.size()};
}

QVariant TopicHints::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= topics_.size())
        return {};
    const ZRLiveTopicModel& topic = topics_.at(index.row());
    const auto [at, length] = match(topic.topic, key_);
    switch (role) {
    case TopicRole:
        return topic.topic;
    case BeforeRole:
        // "Music" with key "SI" gives "Mu", "si" and "c"; without a match the whole topic stands
        // here.
        return at < 0 ? topic.topic : topic.topic.left(at);
    case MatchRole:
        return at < 0 ? QString() : topic.topic.mid(at, length);
    case AfterRole:
        return at < 0 ? QString() : topic.topic.mid(at + length);
    case LiveTotalRole:
        return QStringLiteral("%1直播").arg(topic.live_total);
    default:
        return {};
    }
}

QHash<int, QByteArray> TopicHints::roleNames() const {
    return {{TopicRole, "topic"},
            {BeforeRole, "before"},
            {MatchRole, "matched"},
            {AfterRole, "after"},
            {LiveTotalRole, "liveTotal"}};
}

void TopicHints::reload(const QList<ZRLiveTopicModel>& topics, const QString& key) {
    beginResetModel();
    topics_ = topics;
    key_ = key;
    endResetModel();
    // Sent after the reset, so readers get the new count.
    emit countChanged();
}
