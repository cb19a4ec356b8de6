/*
 * Maps the catalogue to grid slots and turns taps into purchase signals. setCatalogue() fills the
 * pages, choose() copies one record into chosen_, and send(), comboTap() and presetTap() check
 * that copy against the balance before they emit giveGift or buyAmount. The balance isn't lowered
 * here; it changes only through setGoldcoin(). For a combo gift outside a private chat the send
 * button gives way to the combo button until that one reports finished, another gift is chosen or
 * the panel is opened again.
 */
#include "gifts/panel/GiftPanel.h"

GiftPanel::GiftPanel(bool isPrivateChat, QObject* parent) : QAbstractListModel(parent), isPrivateChat_(isPrivateChat) {
    connect(&combo_, &ComboButton::finished, this, [this] {
        sendVisible_ = true;
        emit selectionChanged();
    });
}

void GiftPanel::setCatalogue(const QList<ZRGiftTypeModel>& gifts) {
    beginResetModel();
    gifts_ = gifts;
    // Rounds up, so 17 gifts make (17 + 7) / 8 = 3 pages and 24 rows, the last seven of them
    // empty.
    totalPage_ = static_cast<int>((gifts_.size() + kPerPage - 1) / kPerPage);
    endResetModel();
    // The chosen gift stays chosen by its record; its mark follows it or goes.
    if (chosen_) {
        const auto found = std::find_if(gifts_.begin(), gifts_.end(),
                                        [&](const auto& gift) { return gift.giftid == chosen_->giftid; });
        if (found == gifts_.end()) {
            clean();
        } else {
            chosen_ = *found;
            setSelectMark(slotOf(static_cast<int>(found - gifts_.begin())));
        }
    }
    emit catalogueChanged();
}

void GiftPanel::setGoldcoin(qint64 coins) {
    if (coins == goldcoin_)
        return;
    goldcoin_ = coins;
    emit goldcoinChanged();
}

int GiftPanel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : totalPage_ * kPerPage;
}

int GiftPanel::entryOf(int slot) {
    // The grid fills each page column by column, two to a column, so that rows read left to right.
    static constexpr int kOrder[kPerPage] = {0, 4, 1, 5, 2, 6, 3, 7};
    // Slot 9 is place 1 on the second page, so it shows entry 8 + 4 = 12.
    return slot < 0 ? -1 : kPerPage * (slot / kPerPage) + kOrder[slot % kPerPage];
}

int GiftPanel::slotOf(int entry) {
    // Searches only the entry's own page: entry 12 tries slots from 8 up and finds 9.
    for (int slot = kPerPage * (entry / kPerPage); slot < kPerPage * (entry / kPerPage + 1); ++slot)
        if (entryOf(slot) == entry)
            return slot;
    return -1;
}

const ZRGiftTypeModel* GiftPanel::entry(int slot) const {
    const int at = entryOf(slot);
    return at >= 0 && at < gifts_.size() ? &gifts_.at(at) : nullptr;
}

QVariant GiftPanel::data(const QModelIndex& index, int role) const {
    const ZRGiftTypeModel* gift = entry(index.row());
    // Empty and selected are answered before the null check, as the padding slots of the last page
    // need them too.
    if (role == EmptyRole)
        return gift == nullptr;
    if (role == SelectedRole)
        return gift && index.row() == selectMark_;
    if (!gift)
        return QString();
    switch (role) {
    case NameRole:
        return gift->name;
    case PriceRole:
        return gift->goldcoin != 0 ? QStringLiteral("%1金币").arg(gift->goldcoin) : QString();
    case CoverRole:
        return gift->cover;
    case TagRole:
        return gift->canCombo()                                   ? QStringLiteral("repeattag")
               : gift->animationtype == ZRGiftTypeModel::Floating ? QStringLiteral("piaotag")
                                                                  : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> GiftPanel::roleNames() const {
    return {{NameRole, "name"}, {PriceRole, "price"}, {CoverRole, "cover"},
            {TagRole, "tag"},   {EmptyRole, "empty"}, {SelectedRole, "selected"}};
}

void GiftPanel::setSelectMark(int mark) {
    const int before = selectMark_;
    selectMark_ = mark;
    // Both the old and the new row are refreshed; -1 and rows that a smaller catalogue no longer
    // has are skipped.
    for (int row : {before, mark})
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row), index(row), {SelectedRole});
}

void GiftPanel::choose(int slot) {
    const ZRGiftTypeModel* gift = entry(slot);
    if (!gift)
        return;
    setSelectMark(slot);
    // The same gift tapped again only gets back the mark that opened() may have cleared; a running
    // combo goes on.
    if (chosen_ && chosen_->giftid == gift->giftid)
        return emit selectionChanged();
    chosen_ = *gift;
    sendVisible_ = true;
    combo_.dismiss();
    emit selectionChanged();
}

bool GiftPanel::affords(qint64 amount) const {
    if (!chosen_ || amount < 1)
        return false;
    qint64 price = 0;
    // At 10 coins, 66 pieces need a balance of 660; a negative price is refused as well.
    if (__builtin_mul_overflow(chosen_->goldcoin, amount, &price) || price < 0)
        return false;
    return goldcoin_ >= price;
}

void GiftPanel::send() {
    if (!chosen_)
        return;
    if (!affords(1))
        return emit noMoney(1);
    // A copy, because a receiver of giveGift may change chosen_ before the combo steps read the
    // gift.
    const ZRGiftTypeModel gift = *chosen_;
    emit giveGift(gift);
    if (!gift.canCombo() || isPrivateChat_)
        return;
    sendVisible_ = false;
    emit selectionChanged();
    combo_.updatePathItems(gift.number);
    combo_.show();
    combo_.startTimer();
    combo_.startRing();
}

void GiftPanel::comboTap() {
    if (!chosen_)
        return;
    if (!affords(1))
        return emit noMoney(1);
    combo_.show();
    combo_.startTimer();
    combo_.showCountLabel(1);
    combo_.startRing();
    emit giveGift(*chosen_);
}

void GiftPanel::presetTap(int index) {
    const std::optional<qint64> amount = combo_.presetAmount(index);
    if (!chosen_ || !amount)
        return;
    // The balance must cover the whole amount, as it is one purchase; the 1 is the reason code,
    // not a number of pieces.
    if (!affords(*amount))
        return emit noMoney(1);
    combo_.show();
    combo_.startTimer();
    combo_.showCountLabel(*amount);
    combo_.startRing();
    emit buyAmount(*chosen_, *amount);
}

void GiftPanel::clean() {
    chosen_.reset();
    setSelectMark(-1);
    combo_.dismiss();
    emit selectionChanged();
}

void GiftPanel::closeByTouch() {
    clean();
    emit dismissRequested();
}

void GiftPanel::opened() {
    setSelectMark(-1);
    sendVisible_ = true;
    emit selectionChanged();
}
