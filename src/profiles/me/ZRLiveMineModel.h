#pragma once

#include "api/Records.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>

#include <optional>

/// One row of the me tab, as the menu file gives it and the screen completes it.
struct ZRLiveMineModel {
    QString title;
    QString image;
    QString describeText;
    QString describeImageName;
    QString name;
    qint64 level = 0;
    /// The guard row's avatars; nothing before the profile has come.
    std::optional<QList<ZRDetailUserModel>> guards;
    qint64 cellIndex = 0; ///< section × 10 + row; 0 is the guard row.

    /// The rows of a menu file: sections of rows, each row a dictionary of the fields above. Nothing when the file
    /// is missing or is not such a list.
    static std::optional<QList<QList<ZRLiveMineModel>>> sectionsFromFile(const QString& path);
};

/// The me tab's rows, one section after another, as a list the view shows with section gaps. A row's right end
/// shows its text, its picture, or on the guard row up to three guards (first on the left); the last row of a
/// section draws no separator, and the first row of each carries the section's gap above it. Rows are made once; only
/// what they show changes.
class ZRLiveMineRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The me tab's")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        ImageRole,
        DescribeTextRole,
        DescribeImageRole,
        GuardsRole,
        GuardsShownRole,
        CellIndexRole,
        SectionRole,
        LastInSectionRole,
        StartsSectionRole,
    };

    explicit ZRLiveMineRows(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setSections(const QList<QList<ZRLiveMineModel>>& sections);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The row at section × 10 + row, or nothing.
    const ZRLiveMineModel* rowAt(int cellIndex) const;
    void update(int cellIndex, const std::function<void(ZRLiveMineModel&)>& change);
    int sectionCount() const { return sections_.isEmpty() ? 0 : sections_.last() + 1; }

    /// The guard row's list: the three seats it fills, left to right, each "avatar" and "ytypevt" (an empty avatar
    /// is the placeholder). Three or more show the first three in order; one fills the left seat; two put the second
    /// in the left seat and the first in the middle; none leaves the seats as they were.
    void setGuardList(const QList<ZRDetailUserModel>& guards);
    static QVariantList guardSeats(const QList<ZRDetailUserModel>& guards, const QVariantList& before);

private:
    QList<ZRLiveMineModel> rows_;
    QList<int> sections_; ///< each row's section
    QList<bool> last_;
    QVariantList seats_; ///< the guard row's, left to right
};
