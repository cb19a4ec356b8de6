#pragma once

#include <QList>
#include <QString>

class JsonView;

/// A topic as lists and pickers show it.
struct ZRLiveTopicModel {
    QString topicid;
    QString topic;
    QString live_total; ///< The number of its lives, as the server writes it.
    QString desc;

    static ZRLiveTopicModel fromJson(const JsonView& json);
    bool operator==(const ZRLiveTopicModel&) const = default;
};

/// One page of ranked topics.
struct ZRLiveTopicPage {
    QList<ZRLiveTopicModel> list;
    int page = 0;
    int total = 0;
};
