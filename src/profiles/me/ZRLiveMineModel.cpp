/*
 * Reads the rows of a menu from a property list and serves them to QML as one flat list that still
 * knows its sections. sectionsFromFile parses the file into nested lists, and setSections flattens
 * them and gives each row a cellIndex, by which rowAt and update find it later. The row with
 * cellIndex 0 is special: it shows the guards, whose three seats are kept beside the rows and not
 * in them. Changes to single rows go through update, which tells the view.
 */
#include "profiles/me/ZRLiveMineModel.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

/// A value of the menu file: a string, an integer, an array or a dictionary.
QVariant readValue(QXmlStreamReader& xml) {
    // The name is a view into the reader and may not survive the next read, so each branch that
    // reads on also returns.
    const QStringView name = xml.name();
    if (name == u"string")
        return xml.readElementText();
    if (name == u"integer")
        return xml.readElementText().toLongLong();
    if (name == u"array") {
        QVariantList list;
        // The loop ends at the array's closing tag. That works because readValue consumes exactly
        // one element, nested ones included.
        while (xml.readNextStartElement())
            list << readValue(xml);
        return list;
    }
    if (name == u"dict") {
        QVariantMap map;
        QString key;
        // Keys and values are siblings in the file, so the last key read is held for the value
        // after it. If a key occurs twice, the later value wins.
        while (xml.readNextStartElement()) {
            if (xml.name() == u"key")
                key = xml.readElementText();
            else
                map.insert(key, readValue(xml));
        }
        return map;
    }
    // An element of another type must still be consumed, or the loops above would lose their
    // place. It gives an invalid value, which reads as an empty string or 0 in a row.
    xml.skipCurrentElement();
    return {};
}

} // namespace

std::optional<QList<QList<ZRLiveMineModel>>> ZRLiveMineModel::sectionsFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    // Two steps down: first to the plist element, then to its root value, on which readValue
    // expects to stand.
    if (!xml.readNextStartElement() || xml.name() != u"plist" || !xml.readNextStartElement())
        return std::nullopt;
    const QVariant root = readValue(xml);
    // Errors are checked after the parse because a file broken halfway still yields the values
    // read so far. The root must be an array, one entry per section.
    if (xml.hasError() || root.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<QList<ZRLiveMineModel>> sections;
    for (const QVariant& section : root.toList()) {
        QList<ZRLiveMineModel> rows;
        for (const QVariant& entry : section.toList()) {
            const QVariantMap row = entry.toMap();
            rows.append({.title = row.value("title").toString(),
                         .image = row.value("image").toString(),
                         .describeText = row.value("describeText").toString(),
                         .describeImageName = row.value("describeImageName").toString(),
                         .name = row.value("name").toString(),
                         .level = row.value("level").toLongLong()});
        }
        sections.append(rows);
    }
    return sections;
}

void ZRLiveMineRows::setSections(const QList<QList<ZRLiveMineModel>>& sections) {
    beginResetModel();
    // New sections begin with three blank seats, so guards shown before do not carry over.
    const QVariantMap placeholder{{"avatar", QString()}, {"ytypevt", 0}};
    seats_ = {placeholder, placeholder, placeholder};
    rows_.clear();
    sections_.clear();
    last_.clear();
    for (qsizetype s = 0; s < sections.size(); ++s) {
        for (qsizetype r = 0; r < sections[s].size(); ++r) {
            ZRLiveMineModel row = sections[s][r];
            // Section 1, row 2 gets 12. The index is unique as long as a section has no more than
            // ten rows; an eleventh row in section 0 would get 10, the same as the first row of
            // section 1.
            row.cellIndex = s * 10 + r;
            rows_.append(row);
            // sections_ and last_ run parallel to rows_ and are read by row number in data(), so
            // the three lists must grow together.
            sections_.append(static_cast<int>(s));
            last_.append(r == sections[s].size() - 1);
        }
    }
    endResetModel();
}

// A flat list has no children, so a valid parent gets 0.
int ZRLiveMineRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariantList ZRLiveMineRows::guardSeats(const QList<ZRDetailUserModel>& guards, const QVariantList& before) {
    const auto seat = [](const ZRDetailUserModel* guard) {
        return QVariantMap{{"avatar", guard ? guard->avatar : QString()}, {"ytypevt", guard ? guard->ytypevt : 0}};
    };
    // The order of the seats depends on the count. With guards A and B the seats are B, A, blank;
    // with A alone, A, blank, blank; with three or more, the first three in order. An empty list
    // keeps the seats as they were.
    switch (guards.size()) {
    case 0:
        return before;
    case 1:
        return {seat(guards.data()), seat(nullptr), seat(nullptr)};
    case 2:
        return {seat(&guards[1]), seat(guards.data()), seat(nullptr)};
    default:
        return {seat(guards.data()), seat(&guards[1]), seat(&guards[2])};
    }
}

void ZRLiveMineRows::setGuardList(const QList<ZRDetailUserModel>& guards) {
    // The seats are set before update sends dataChanged, because data() takes GuardsRole from
    // seats_. An empty list keeps the seats but still counts as having come, so the row's text and
    // picture are hidden.
    seats_ = guardSeats(guards, seats_);
    update(0, [&guards](ZRLiveMineModel& row) { row.guards = guards; });
}

QVariant ZRLiveMineRows::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ZRLiveMineModel& row = rows_.at(index.row());
    const bool guardRow = row.cellIndex == 0;
    switch (role) {
    case TitleRole:
        return row.title;
    case ImageRole:
        return row.image;
    case DescribeTextRole:
        // The guard list, once it has come, takes the place of a text or a picture.
        return guardRow && row.guards ? QString() : row.describeText;
    case DescribeImageRole:
        return guardRow && row.guards ? QString() : row.describeImageName;
    case GuardsRole:
        return guardRow ? seats_ : QVariantList();
    case GuardsShownRole:
        return guardRow;
    case CellIndexRole:
        return row.cellIndex;
    case SectionRole:
        return sections_.at(index.row());
    case LastInSectionRole:
        return last_.at(index.row());
    case StartsSectionRole:
        // The first row is tested first, which keeps the look at the row before it from reaching
        // index -1.
        return index.row() == 0 || sections_.at(index.row() - 1) != sections_.at(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> ZRLiveMineRows::roleNames() const {
    return {{TitleRole, "title"},
            {ImageRole, "image"},
            {DescribeTextRole, "describeText"},
            {DescribeImageRole, "describeImageName"},
            {GuardsRole, "guards"},
            {GuardsShownRole, "guardsShown"},
            {CellIndexRole, "cellIndex"},
            {SectionRole, "section"},
            {LastInSectionRole, "lastInSection"},
            {StartsSectionRole, "startsSection"}};
}

// The pointer leads into rows_ and is valid until the next setSections; an unknown index gives
// null.
const ZRLiveMineModel* ZRLiveMineRows::rowAt(int cellIndex) const {
    for (const ZRLiveMineModel& row : rows_)
        if (row.cellIndex == cellIndex)
            return &row;
    return nullptr;
}

void ZRLiveMineRows::update(int cellIndex, const std::function<void(ZRLiveMineModel&)>& change) {
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (rows_[i].cellIndex != cellIndex)
            continue;
        change(rows_[i]);
        // No roles are named, so the view reads all of them again; that is needed because a change
        // may touch any field. An unknown cellIndex ends the loop without a signal.
        emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)));
        return;
    }
}
