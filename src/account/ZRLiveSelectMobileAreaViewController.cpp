/*
 * Fetches the server's sections of calling codes, flattens them into one list model and hands the
 * chosen row to the callback given at construction. The request starts in the constructor, so the
 * list is empty until the reply resets the model.
 */
#include "account/ZRLiveSelectMobileAreaViewController.h"

#include "api/ZRLiveHttpClient.h"

void AreaCodeModel::setSections(const QList<AreaCodeSection>& sections) {
    beginResetModel();
    rows_.clear();
    // Sections of two and one entries give three rows: the first two have firstSection set, and
    // rows 0 and 2 have startsSection set. An empty section adds no row, hence no header.
    for (qsizetype s = 0; s < sections.size(); ++s)
        for (qsizetype r = 0; r < sections[s].list.size(); ++r)
            rows_.append({sections[s].list[r], sections[s].sort, s == 0, r == 0});
    endResetModel();
}

int AreaCodeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant AreaCodeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& row = rows_[index.row()];
    switch (role) {
    case CountryRole:
        return row.row.country;
    case CodeRole:
        // The plus sign is for display only: a code "86" reads "+86" here, while rowAt() returns
        // it bare.
        return QStringLiteral("+") + row.row.code;
    case SortRole:
        return row.sort;
    case FirstSectionRole:
        return row.firstSection;
    case StartsSectionRole:
        return row.startsSection;
    default:
        return {};
    }
}

QHash<int, QByteArray> AreaCodeModel::roleNames() const {
    return {{CountryRole, "country"},
            {CodeRole, "code"},
            {SortRole, "sort"},
            {FirstSectionRole, "firstSection"},
            {StartsSectionRole, "startsSection"}};
}

ZRLiveSelectMobileAreaViewController::ZRLiveSelectMobileAreaViewController(Picked picked)
    : CKBaseViewController(viewIn("Chengyutai.Account", "AreaCodeView.qml")), picked_(std::move(picked)) {
    setTitle(QStringLiteral("选择国家或地区"));
    getLiveDataPage();
}

void ZRLiveSelectMobileAreaViewController::getLiveDataPage() {
    ZRLiveHttpClient::sharedInstance().getCountryCode(
        {.context = this, .success = [this](const QList<AreaCodeSection>& sections) { model_.setSections(sections); }});
}

void ZRLiveSelectMobileAreaViewController::select(int row) {
    if (row < 0 || row >= model_.rowCount() || !picked_)
        return;
    // The callback runs before dismiss(), while the model that supplied the row still belongs to
    // an open screen.
    picked_(model_.rowAt(row));
    dismiss();
}
