#pragma once

#include "api/Records.h"

#include <QAbstractListModel>
#include <QQmlEngine>

/// The topics of the latest search reply, each with the typed text marked where it stands in the topic.
class TopicHints : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the topic screen")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { TopicRole = Qt::UserRole + 1, BeforeRole, MatchRole, AfterRole, LiveTotalRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Replaces the rows; `key` is the text typed, marked where it first stands in each topic, ignoring case.
    void reload(const QList<ZRLiveTopicModel>& topics, const QString& key);
    const QList<ZRLiveTopicModel>& topics() const { return topics_; }

    /// The part of `topic` that matches `key`, ignoring case, as (start, length) in `topic`'s own units.
    static std::pair<qsizetype, qsizetype> match(const QString& topic, const QString& key);

signals:
    void countChanged();

private:
    QList<ZRLiveTopicModel> topics_;
    QString key_;
};
