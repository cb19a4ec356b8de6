#pragma once

#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// 提现记录: the signed-in user's withdrawals, amount, time and state as the server words them; one page of up to
/// 100, asked once when the screen opens.
class ZRLiveTopupViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the income page")
    Q_PROPERTY(PagedListModel* records READ records CONSTANT)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY stateChanged)

public:
    static constexpr int kPageSize = 100;

    explicit ZRLiveTopupViewController(ZRLiveHttpClient* api = nullptr, QObject* parent = nullptr);

    PagedListModel* records() { return &records_; }
    /// The picture and "还没有任何提现记录", for a list that came back empty; not after a failed request.
    bool showsEmptyState() const { return answered_ && records_.rowCount() == 0; }

signals:
    void stateChanged();

private:
    ZRLiveHttpClient& api_;
    PagedListModel records_;
    bool answered_ = false;
};
