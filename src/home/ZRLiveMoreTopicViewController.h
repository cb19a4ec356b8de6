#pragma once

#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// 话题: every ranked topic, one a row with its live count, 20 a page; a row opens its topic page. The stored first
/// page shows at once, then the fresh one replaces it.
class ZRLiveMoreTopicViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the found page")
    Q_PROPERTY(PagedListModel* topics READ topics CONSTANT)

public:
    explicit ZRLiveMoreTopicViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRLiveMoreTopicViewController() override;

    PagedListModel* topics() { return &topics_; }

    /// A tap on a row: its topic page, when the topic has a name.
    Q_INVOKABLE void pagedTableDidSelectedData(int row);

private:
    void getLiveDataPage(const PageRequest& request);

    ZRLiveHttpClient& api_;
    PagedListModel topics_;
};
