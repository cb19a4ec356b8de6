#pragma once

#include "api/Records.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// One topic: its picture, title and description, a way to go live under it, and its lives in two tabs, hot first
/// (最热) and newest first (最新), each paged in on its own.
class ZRLiveTopicDetailViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by its route")
    Q_PROPERTY(QString topic READ topic NOTIFY topicChanged)
    Q_PROPERTY(QString desc READ desc NOTIFY topicChanged)
    Q_PROPERTY(QString picture READ picture NOTIFY topicChanged)
    Q_PROPERTY(QString rewardLink READ rewardLink NOTIFY topicChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY topicChanged)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(PagedListModel* hotLives READ hotLives CONSTANT)
    Q_PROPERTY(PagedListModel* newLives READ newLives CONSTANT)

public:
    enum Tab { Hot = 0, Newest = 1 };
    Q_ENUM(Tab)

    /// A topic known by its record.
    ZRLiveTopicDetailViewController(ZRLiveHttpClient& api, const ZRLiveTopicModel& topic, QObject* parent = nullptr);
    /// A topic known by its id or its name: a text of digits is an id. The record is asked for first.
    ZRLiveTopicDetailViewController(ZRLiveHttpClient& api, const QString& topicidOrName, QObject* parent = nullptr);
    ~ZRLiveTopicDetailViewController() override;

    QString topic() const { return model_.topic; }
    QString desc() const { return model_.desc; }
    QString picture() const { return model_.bgm; }
    /// The topic's reward page; empty when it has none.
    QString rewardLink() const { return model_.share_link; }
    bool isLoaded() const { return loaded_; }
    int selectedTab() const { return selectedTab_; }
    void setSelectedTab(int tab);
    PagedListModel* hotLives() { return &hot_; }
    PagedListModel* newLives() { return &new_; }

    /// 参与: going live under this topic.
    Q_INVOKABLE void joinTopicAction();
    /// 查看奖励: the reward page, inside the application.
    Q_INVOKABLE void topicLinkAction();
    /// A card of a tab opens its live or replay.
    Q_INVOKABLE void open(int tab, int row);

signals:
    void topicChanged();
    void selectedTabChanged();

private:
    ZRLiveTopicDetailViewController(ZRLiveHttpClient& api, QObject* parent);
    void fetchTopicDesc(const QString& topicid, const QString& name);
    void showTopic(const ZRLiveTopicModel& model);
    void getLives(bool byHot, PagedListModel& list, const PageRequest& request);

    ZRLiveHttpClient& api_;
    ZRLiveTopicModel model_;
    PagedListModel hot_;
    PagedListModel new_;
    int selectedTab_ = Hot;
    bool loaded_ = false;
};
