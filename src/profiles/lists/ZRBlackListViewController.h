#pragma once

#include "api/ProfileRecords.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// 黑名单列表: the members the signed-in member has blocked, page by page. A row swiped away unblocks its member at
/// once; should the server refuse, the row comes back where it was, with a tip.
class ZRBlackListViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by its route")
    Q_PROPERTY(PagedListModel* members READ members CONSTANT)
    Q_PROPERTY(bool firstLoad READ isFirstLoad NOTIFY firstLoadChanged)

public:
    static inline const QString kRefusedTip = QStringLiteral("移出黑名单失败，请稍后再试");

    explicit ZRBlackListViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRBlackListViewController() override;

    PagedListModel* members() { return &members_; }
    /// The spinner of the first load, which does not come back on later ones.
    bool isFirstLoad() const { return firstLoad_; }

    /// The swipe's delete button on a row.
    Q_INVOKABLE void deleteBlackAt(int row);

signals:
    void firstLoadChanged();

private:
    void getListWithPage(const PageRequest& request);

    ZRLiveHttpClient& api_;
    PagedListModel members_;
    bool firstLoad_ = true;
};
