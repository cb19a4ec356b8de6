#pragma once

#include "ui_kit/prompts/Prompt.h"

#include <QList>
#include <QObject>
#include <QPointer>

/// One row of an action sheet.
struct ZRActionSheetModel {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subTitle MEMBER subTitle)
    Q_PROPERTY(int type MEMBER type)

public:
    QString title;
    QString subTitle;
    int type = 0;
};

/// A bottom sheet of rows over a dimmed window; a tapped row closes it, then the sheet reports the row. A tap on
/// the backdrop closes it without a report.
class ZRActionSheet : public QObject {
    Q_OBJECT

public:
    ZRActionSheet(QList<ZRActionSheetModel> list, int rowHeight = 53, QObject* parent = nullptr);

    const QList<ZRActionSheetModel>& list() const { return list_; }
    void showInView();

signals:
    /// The delegate's call: the row's index and its item.
    void didSelectIndex(int index, const ZRActionSheetModel& data);

private:
    const QList<ZRActionSheetModel> list_;
    const int rowHeight_;
};

/// A wheel picker of texts or of a date, with a Done button. Done reports a text: the chosen title (the first
/// when the wheel was not turned), or the date's seconds since 1970 written with "%f".
class ZRPickView : public QObject {
    Q_OBJECT

public:
    static ZRPickView* initPickviewWithArray(const QStringList& titles, QObject* parent = nullptr);
    static ZRPickView* initDatePickWithDate(const QDateTime& date, Prompt::DateMode mode, QObject* parent = nullptr);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    void show();

signals:
    void toolbarDoneBtnHaveClick(ZRPickView* picker, const QString& resultString);

private:
    ZRPickView(Prompt::Options options, QObject* parent);

    Prompt::Options options_;
    int tag_ = 0;
};
