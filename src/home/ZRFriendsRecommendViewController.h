#pragma once

#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QStringList>

class ZRLiveHttpClient;

/// 推荐达人: members worth following, all ticked at first; 完成 follows the ticked ones with one request.
class ZRFriendsRecommendViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by its route")
    Q_PROPERTY(PagedListModel* members READ members CONSTANT)
    Q_PROPERTY(bool sending READ isSending NOTIFY sendingChanged)

public:
    explicit ZRFriendsRecommendViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRFriendsRecommendViewController() override;

    PagedListModel* members() { return &members_; }
    bool isSending() const { return sending_; }
    /// The ids 完成 follows, in the order they were ticked.
    QStringList followedAry() const { return followed_; }

    /// Ticks or unticks a row's member.
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void btnDoneClick();

signals:
    void sendingChanged();

private:
    ZRLiveHttpClient& api_;
    PagedListModel members_;
    QStringList followed_;
    bool sending_ = false;
};
