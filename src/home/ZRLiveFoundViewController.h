#pragma once

#include "api/Records.h"
#include "home/RefreshGate.h"
#include "home/UserSearch.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QStringList>
#include <QVariantList>

class ZRLiveHttpClient;

/// The found tab: the member search's bar over the newest lives in three columns, under a header of the recommended
/// topic with its lives, three more hot topics and the top of the talent rank. The grid loads page by page, leaving out
/// what the page before already brought; it reloads on coming to the front at most once in 30 seconds.
class ZRLiveFoundViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the tab bar")
    Q_PROPERTY(PagedListModel* lives READ lives CONSTANT)
    Q_PROPERTY(QString recommendTopic READ recommendTopic NOTIFY topicsChanged)
    Q_PROPERTY(QString recommendPeople READ recommendPeople NOTIFY topicsChanged)
    Q_PROPERTY(QString recommendPicture READ recommendPicture NOTIFY topicsChanged)
    Q_PROPERTY(QStringList topicLiveCovers READ topicLiveCovers NOTIFY topicsChanged)
    Q_PROPERTY(QStringList hotTopics READ hotTopics NOTIFY topicsChanged)
    Q_PROPERTY(QVariantList people READ people NOTIFY peopleChanged)
    Q_PROPERTY(UserSearch* userSearch READ userSearch CONSTANT)

public:
    static constexpr auto kNextRefreshKey = "FoundeString";
    static constexpr int kPeopleShown = 4;

    explicit ZRLiveFoundViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRLiveFoundViewController() override;

    PagedListModel* lives() { return &lives_; }
    QString recommendTopic() const;
    QString recommendPeople() const;
    QString recommendPicture() const;
    QStringList topicLiveCovers() const;
    /// Up to three topics after the recommended one, then "更多话题" when there are at least four.
    QStringList hotTopics() const;
    /// Up to four members: "memberid", "nickname", "avatar", "ytypevt".
    QVariantList people() const { return people_; }
    /// A topic reply: the header shows its topics alone, so a shorter reply leaves no cell of the one before.
    void showTopics(const QList<ZRLiveTopicModel>& topics);

    /// The reload rule on coming to the front.
    void refreshDataFoundView();
    /// Pull to refresh: the grid's page 1 and the header.
    Q_INVOKABLE void refresh();

    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void openRecommendedTopic();
    Q_INVOKABLE void openTopicLive(int index);
    /// A hot topic cell, 0 to 2.
    Q_INVOKABLE void openTopic(int index);
    Q_INVOKABLE void openPerson(int index);
    /// The fourth topic cell, whatever it shows: every topic.
    Q_INVOKABLE void openMoreTopics();
    /// 更多 of the talent strip: the whole rank.
    Q_INVOKABLE void peopleMoreBth();
    /// The member search in the bar above the grid.
    UserSearch* userSearch() { return &search_; }

signals:
    void topicsChanged();
    void peopleChanged();

protected:
    void viewWillAppear() override { refreshDataFoundView(); }

private:
    void getLivePage(const PageRequest& request);
    QVariantList take(const ZRLivePage& reply, bool firstPage);
    void updateHeader();
    void openTopicModel(const ZRLiveTopicModel& topic);

    ZRLiveHttpClient& api_;
    PagedListModel lives_;
    RefreshGate gate_;
    QStringList lastLiveIds_; ///< The entries of the last page applied, which the next page leaves out.
    QList<ZRLiveTopicModel> topics_;
    QList<ZRLiveUser> ranked_;
    QVariantList people_;
    UserSearch search_;
};
