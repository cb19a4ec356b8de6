#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"

#include <QAbstractListModel>

class ZRLiveHttpClient;

/// One row of the settings: string values by key, as the screen builds them ("firstText", "haveSeperator",
/// "haveDetailText", "detailText", "havebindetailText", "bindetailText", "titleImage", "phone"). A missing key
/// counts as any value other than "1".
using SettingRow = QHash<QString, QString>;

/// What a settings cell shows for a row description: the title, the right-hand text (hidden when empty), the icon,
/// the separator and, on a section's first row only, the grey phone number.
struct ZRSettingTableViewCell {
    QString title;
    QString detail;
    bool detailShown = false;
    QString icon;
    bool separator = false;
    QString phone;
    bool phoneShown = false;

    static ZRSettingTableViewCell fromRow(const SettingRow& row, bool isFirstCell);
};

/// The settings' rows, section by section, as the list shows them.
class SettingRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the settings")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        DetailRole,
        DetailShownRole,
        IconRole,
        SeparatorRole,
        PhoneRole,
        PhoneShownRole,
        SectionRole,
        /// The gap above the row: 15 points above the first section, 25 above the others, 0 inside a section.
        GapRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<QList<SettingRow>>& sections);
    /// Replaces "detailText" in every row that has "haveDetailText" "1".
    void setDetailText(const QString& text);
    const QList<QList<SettingRow>>& sections() const { return sections_; }
    /// The row description of a list row.
    SettingRow rowAt(int row) const;

private:
    struct Place {
        int section;
        int row;
    };
    Place placeOf(int row) const;

    QList<QList<SettingRow>> sections_;
    QList<Place> places_;
};

/// 设置: the account's phone and microblog bindings, the picture cache's size with its clearing, the feedback form,
/// the live service agreement and signing out; in a test build also the server sets. The rows are data, rebuilt
/// from the signed-in member after every change.
class ZRSettingViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed by the me tab and the sign-in screen")
    Q_PROPERTY(SettingRows* rows READ rows CONSTANT)
    Q_PROPERTY(bool logoutShown READ isLogoutShown NOTIFY logoutShownChanged)
    Q_PROPERTY(bool indicatorShown READ isIndicatorShown NOTIFY indicatorShownChanged)
    Q_PROPERTY(bool unbinding READ isUnbinding NOTIFY unbindingChanged)
    Q_PROPERTY(bool clearedTipShown READ isClearedTipShown NOTIFY clearedTipShownChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    static constexpr auto kTipDuration = std::chrono::seconds(1);
    static constexpr auto kUnbindTipDuration = std::chrono::seconds(2);
    static constexpr auto kClearedTipDuration = std::chrono::milliseconds(1500);
    static constexpr int kRowHeight = 50;

    explicit ZRSettingViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRSettingViewController() override;

    SettingRows* rows() { return &rows_; }
    bool isLogoutShown() const { return logoutShown_; }
    bool isIndicatorShown() const { return indicatorShown_; }
    bool isUnbinding() const { return unbinding_; }
    bool isClearedTipShown() const { return clearedTipShown_; }
    QString versionText() const;
    /// The last cache size text ("12MB"); empty until the first count has come.
    QString cacheString() const { return cacheString_; }

    /// Rebuilds the rows from the signed-in member, the build and the cache size.
    void initDataSource();
    Q_INVOKABLE void didSelectRow(int index);
    /// 退出登录: asks first.
    Q_INVOKABLE void logoutAction();
    /// The address of the live service agreement, the same in every server set.
    static QUrl agreementUrl();

signals:
    void logoutShownChanged();
    void indicatorShownChanged();
    void unbindingChanged();
    void clearedTipShownChanged();

protected:
    void viewWillAppear() override;

private:
    QString customTitle() const;
    void setCacheSizeAsync();
    void refreshCacheDataWithCacheStr(const QString& text);
    void clearCache();
    void unbindWeibo();
    void logoutMethod();
    void switchMode(const QString& mode);

    ZRLiveHttpClient& api_;
    SettingRows rows_;
    QString cacheString_;
    bool logoutShown_ = false;
    bool indicatorShown_ = false;
    bool unbinding_ = false;
    bool clearedTipShown_ = false;
};
