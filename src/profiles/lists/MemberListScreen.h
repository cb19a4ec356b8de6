#pragma once

#include "api/BaseHttpClient.h"
#include "api/ProfileRecords.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <functional>

class ZRLiveHttpClient;

/// A page-by-page list of members, each row with its follow button in arrow mode, opening the member's page on a
/// tap. The server's "empty" answer shows the empty state; any other failure keeps the rows, says the server's
/// text when it has one, and leaves pull to refresh to try again.
class MemberListScreen : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A member list")
    Q_PROPERTY(PagedListModel* members READ members CONSTANT)

public:
    using Fetch = std::function<void(ZRLiveHttpClient&, int page, const Callbacks<ZRUserSizedPage>&)>;
    struct Texts {
        QString title;
        QString emptyText;
        QString emptyImage;
    };

    MemberListScreen(ZRLiveHttpClient& api, const Texts& texts, Fetch fetch, QObject* parent = nullptr);
    ~MemberListScreen() override;

    PagedListModel* members() { return &members_; }

protected:
    ZRLiveHttpClient& api_;

private:
    void getLiveDataPage(const PageRequest& request);
    void opened(const QVariant& record);

    const Fetch fetch_;
    PagedListModel members_;
};

/// 关注: whom a member follows, reloaded from its first page each time it shows again.
class ZRLiveMyAttentionPeopleViewController : public MemberListScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from a member's page")

public:
    ZRLiveMyAttentionPeopleViewController(ZRLiveHttpClient& api, const QString& memberid, QObject* parent = nullptr);

protected:
    void viewWillAppear() override;
};

/// 粉丝: a member's fans; without a member id the server answers for the signed-in member.
class ZRLiveMyFanPeopleViewController : public MemberListScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from a member's page")

public:
    ZRLiveMyFanPeopleViewController(ZRLiveHttpClient& api, const QString& memberid, QObject* parent = nullptr);
};
