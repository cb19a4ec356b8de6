#pragma once

#include "api/Records.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// 达人排行榜: the members ranked by the coins they received, 30 a page. The first three rows carry a medal and up
/// to three thumbnails of the member's running live and newest posts; later rows their place as a number.
class ZRPeopleRankViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the found page")
    Q_PROPERTY(PagedListModel* members READ members CONSTANT)

public:
    static constexpr int kTallRows = 3;
    static constexpr int kThumbnails = 3;

    explicit ZRPeopleRankViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRPeopleRankViewController() override;

    PagedListModel* members() { return &members_; }

    /// The row of a member at a place (0 first): "memberid", "nickname", "avatar", "ytypevt", "isfocus", "place",
    /// "medal", "grade", "info" (from "fans" and "coins") and "thumbnails" (each "cover", "live"), with the
    /// thumbnails' targets kept aside.
    static QVariantMap row(const ZRLiveUser& member, int place);
    /// "N粉丝  M金币".
    static QString infoText(qint64 fans, qint64 coins);

    /// A tap on a row: the member's page, when the member has an id.
    Q_INVOKABLE void pagedTableDidSelectedData(int row);
    /// A tap on a thumbnail of a tall row: the live room, the photo or the replay.
    Q_INVOKABLE void selectPhotoBth(int row, int slot);

private:
    void getRankWithPage(const PageRequest& request);
    void relationChanged(const QString& memberid, int isfocus);

    ZRLiveHttpClient& api_;
    PagedListModel members_;
};
