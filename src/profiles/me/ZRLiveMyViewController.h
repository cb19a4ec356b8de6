#pragma once

#include "api/ProfileRecords.h"
#include "profiles/me/ZRLiveMineModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// 我: the signed-in member's header (avatar, nickname, id) over the menu of "ZRLiveMine.plist": his guards, his
/// income and coins, the withdrawal binding, the posts he liked, his level, certification, talent application, room
/// controllers and settings. Every appearance asks his profile and wallet again; a profile changed elsewhere shows
/// at once.
class ZRLiveMyViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The me tab's root")
    Q_PROPERTY(ZRLiveMineRows* rows READ rows CONSTANT)
    Q_PROPERTY(QString nickname READ nickname NOTIFY userChanged)
    Q_PROPERTY(QString avatar READ avatar NOTIFY userChanged)
    Q_PROPERTY(QString idText READ idText NOTIFY userChanged)
    Q_PROPERTY(int ytypevt READ ytypevt NOTIFY userChanged)

public:
    /// The rows, by section × 10 + row.
    enum Row {
        Guards = 0,
        Income = 10,
        TopUp = 11,
        WeChatBinding = 20,
        Favourites = 21,
        Grade = 30,
        Certification = 31,
        Talent = 32,
        RoomControllers = 33,
        Settings = 40,
    };
    Q_ENUM(Row)

    static inline const QString kMenuFile = QStringLiteral(":/profiles/me/ZRLiveMine.plist");
    static inline const QString kNetworkTip = QStringLiteral("网络不给力稍后再试");

    explicit ZRLiveMyViewController(ZRLiveHttpClient& api, const QString& menuFile = kMenuFile,
                                    QObject* parent = nullptr);
    ~ZRLiveMyViewController() override;

    ZRLiveMineRows* rows() { return &rows_; }
    QString nickname() const { return user_.user.nickname; }
    QString avatar() const { return user_.user.avatar; }
    QString idText() const { return QStringLiteral("ID:%1").arg(user_.user.memberid); }
    int ytypevt() const { return user_.user.ytypevt; }
    const ZRMemberProfile& user() const { return user_; }
    bool hasProfile() const { return hasProfile_; }
    QString payUrl() const { return httpPayUrl_; }

    /// The header: the member's own page.
    Q_INVOKABLE void tapMineHeadView();
    /// A row, by its cell index.
    Q_INVOKABLE void didSelectRow(int cellIndex);

    /// The talent page's answer: the application went in.
    void ApplyTalentShowSuccess();
    /// The certification page's answer: submitted, and going live comes next.
    void pushLiveStartView();

    /// The talent row's text for an application's state.
    static QString talentText(const ZRMemberProfile& user);

signals:
    void userChanged();

protected:
    void viewDidAppear() override;

private:
    void getUserInfo(bool tipOnFailure);
    void getUserInfoSuccess(const ZRMemberProfile& profile, bool cached);
    void getWallet();
    void certificationTapped();
    void fromSignedInRecord();

    ZRLiveHttpClient& api_;
    ZRLiveMineRows rows_;
    ZRMemberProfile user_;
    bool hasProfile_ = false;
    /// The certification went in since the last profile from the server: a stored one, older, still says otherwise.
    bool certificationSent_ = false;
    QString httpPayUrl_;
};
