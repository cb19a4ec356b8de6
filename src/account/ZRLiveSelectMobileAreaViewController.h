#pragma once

#include "api/AccountRecords.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QAbstractListModel>

#include <functional>

/// The countries and regions the server offers, as rows with their section heading.
class AreaCodeModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the picker")

public:
    enum Role { CountryRole = Qt::UserRole + 1, CodeRole, SortRole, FirstSectionRole, StartsSectionRole };
    using QAbstractListModel::QAbstractListModel;

    void setSections(const QList<AreaCodeSection>& sections);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    AreaCodeRow rowAt(int row) const { return rows_.value(row).row; }

private:
    struct Row {
        AreaCodeRow row;
        QString sort;
        bool firstSection = false;
        bool startsSection = false; ///< the first row of its section, which carries the section's header
    };
    QList<Row> rows_;
};

/// Lets the user choose the calling code of a phone number; the list comes from the server on every opening.
class ZRLiveSelectMobileAreaViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presented by the SMS-code screens")
    Q_PROPERTY(AreaCodeModel* areas READ areas CONSTANT)

public:
    using Picked = std::function<void(const AreaCodeRow& row)>;
    explicit ZRLiveSelectMobileAreaViewController(Picked picked);

    AreaCodeModel* areas() { return &model_; }
    void getLiveDataPage();
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void cancelBtnTag() { dismiss(); }

private:
    AreaCodeModel model_;
    Picked picked_;
};
