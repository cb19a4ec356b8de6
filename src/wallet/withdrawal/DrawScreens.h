#pragma once

#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QStringList>
#include <QUrl>

/// An earlier WeChat withdrawal form that no screen opens: an amount that goes nowhere, four sample figures and
/// "微信提现", which starts the WeChat binding.
class ZRPayDrawViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by tests")
    Q_PROPERTY(QString currentDayDraw MEMBER currentDayDraw_ CONSTANT)
    Q_PROPERTY(QString drawTotal MEMBER drawTotal_ CONSTANT)
    Q_PROPERTY(QString masonryIncome MEMBER masonryIncome_ CONSTANT)
    Q_PROPERTY(QString bonusSubsidy MEMBER bonusSubsidy_ CONSTANT)

public:
    explicit ZRPayDrawViewController(QObject* parent = nullptr);

    Q_INVOKABLE void drawBth();
    Q_INVOKABLE void drawRuleBth() {}
    Q_INVOKABLE void questionBth() {}

private:
    const QString currentDayDraw_ = QStringLiteral("2000");
    const QString drawTotal_ = QStringLiteral("2000");
    const QString masonryIncome_ = QStringLiteral("2000");
    const QString bonusSubsidy_ = QStringLiteral("1000");
};

/// A page of rules or questions around withdrawal. An address on one of the product's hosts (the parsed host, not
/// a text search) gains the session parameter as its "secdata" query item; any other is shown as it stands.
class ZRDrawRuleViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by tests")
    Q_PROPERTY(QUrl address READ address CONSTANT)
    Q_PROPERTY(QString addressText READ addressText CONSTANT)

public:
    enum class Type { TreasureBox = 1, Questions = 2 };

    /// `productHosts` are the product's web hosts; an empty list takes the servers' hosts.
    ZRDrawRuleViewController(quint64 type, const QString& webHttp, QStringList productHosts = {},
                             QObject* parent = nullptr);

    /// The page to load; empty when `webHttp` is no valid address.
    QUrl address() const { return address_; }
    QString addressText() const { return address_.toString(); }
    /// Opens the page in the application's web view.
    Q_INVOKABLE void openPage();

    static QUrl pageAddress(const QString& webHttp, const QStringList& productHosts, const QString& secdata);

private:
    QUrl address_;
};

/// The outcome of a WeChat withdrawal, in a success or a failure form; every text but the form is fixed.
class ZRDrawSuccessOrFailViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by tests")
    Q_PROPERTY(bool success READ isSuccess CONSTANT)

public:
    explicit ZRDrawSuccessOrFailViewController(bool isSuccess, QObject* parent = nullptr);
    bool isSuccess() const { return success_; }
    Q_INVOKABLE void finishBth();

private:
    const bool success_;
};

/// 提现记录 of sample rows: a balance over a paged list whose loader asks for nothing, so it always shows six rows.
class ZRDrawRecordViewController : public CKBaseViewController, public CKPagedTableViewDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by tests")
    Q_PROPERTY(PagedListModel* records READ records CONSTANT)
    Q_PROPERTY(QString balance READ balance CONSTANT)

public:
    static constexpr int kSampleRows = 6;

    explicit ZRDrawRecordViewController(QObject* parent = nullptr);

    PagedListModel* records() { return &records_; }
    static QString balance() { return QStringLiteral("40000"); }
    void pagedTableLoadDataAt(const PageRequest& request) override;

private:
    PagedListModel records_;
};
