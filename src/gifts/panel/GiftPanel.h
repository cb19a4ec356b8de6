#pragma once

#include "api/GiftRecords.h"
#include "gifts/panel/ComboButton.h"

#include <QAbstractListModel>
#include <QQmlEngine>

/// The gift panel: a paged grid of the catalogue, eight to a page, the balance, a send button and the combo button.
/// It keeps the chosen gift's record, checks the balance and reports what to buy; it never talks to the server.
class GiftPanel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a gift manager")
    Q_PROPERTY(bool isPrivateChat READ isPrivateChat CONSTANT)
    Q_PROPERTY(int totalPage READ totalPage NOTIFY catalogueChanged)
    Q_PROPERTY(int selectMark READ selectMark NOTIFY selectionChanged)
    Q_PROPERTY(bool hasGift READ hasGift NOTIFY selectionChanged)
    Q_PROPERTY(bool sendVisible READ sendVisible NOTIFY selectionChanged)
    Q_PROPERTY(qint64 goldcoin READ goldcoin NOTIFY goldcoinChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY goldcoinChanged)
    Q_PROPERTY(ComboButton* comboButton READ comboButton CONSTANT)

public:
    static constexpr int kPerPage = 8;
    enum Role { NameRole = Qt::UserRole + 1, PriceRole, CoverRole, TagRole, EmptyRole, SelectedRole };

    explicit GiftPanel(bool isPrivateChat, QObject* parent = nullptr);

    void setCatalogue(const QList<ZRGiftTypeModel>& gifts);
    void setGoldcoin(qint64 coins);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// A tap on a slot; empty slots take none.
    Q_INVOKABLE void choose(int slot);
    Q_INVOKABLE void send();
    /// A tap on the combo button's centre.
    Q_INVOKABLE void comboTap();
    Q_INVOKABLE void presetTap(int index);
    /// A tap on the balance line: the way to top up.
    Q_INVOKABLE void tapBalance() { emit noMoney(2); }
    /// A touch above the sheet.
    Q_INVOKABLE void closeByTouch();
    /// Forgets the chosen gift: the send button greys and the combo button goes.
    Q_INVOKABLE void clean();
    /// Opening: no slot marked, the send button shown.
    void opened();

    bool isPrivateChat() const { return isPrivateChat_; }
    int totalPage() const { return totalPage_; }
    int selectMark() const { return selectMark_; }
    bool hasGift() const { return chosen_.has_value(); }
    bool sendVisible() const { return sendVisible_; }
    qint64 goldcoin() const { return goldcoin_; }
    QString balanceText() const { return QStringLiteral("充值 : %1金币").arg(goldcoin_); }
    ComboButton* comboButton() { return &combo_; }
    const std::optional<ZRGiftTypeModel>& chosen() const { return chosen_; }
    /// The catalogue entry a slot shows.
    const ZRGiftTypeModel* entry(int slot) const;
    static int entryOf(int slot);
    static int slotOf(int entry);

signals:
    void catalogueChanged();
    void selectionChanged();
    void goldcoinChanged();
    void giveGift(const ZRGiftTypeModel& gift);
    void buyAmount(const ZRGiftTypeModel& gift, qint64 amount);
    /// 1: the balance is short for what was asked; 2: the balance line was tapped.
    void noMoney(int reason);
    void dismissRequested();

private:
    /// Whether the balance covers `amount` pieces; an amount whose price overflows never does.
    bool affords(qint64 amount) const;
    void setSelectMark(int mark);

    const bool isPrivateChat_;
    QList<ZRGiftTypeModel> gifts_;
    int totalPage_ = 0;
    int selectMark_ = -1;
    std::optional<ZRGiftTypeModel> chosen_;
    bool sendVisible_ = true;
    qint64 goldcoin_ = 0;
    ComboButton combo_;
};
