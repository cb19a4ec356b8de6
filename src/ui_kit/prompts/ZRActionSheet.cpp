#include "ui_kit/prompts/ZRActionSheet.h"

ZRActionSheet::ZRActionSheet(QList<ZRActionSheetModel> list, int rowHeight, QObject* parent)
    : QObject(parent), list_(std::move(list)), rowHeight_(rowHeight) {}

void ZRActionSheet::showInView() {
    QStringList titles;
    QStringList subtitles;
    for (const ZRActionSheetModel& item : list_) {
        titles << item.title;
        subtitles << item.subTitle;
    }
    QPointer<ZRActionSheet> sheet = this;
    (new Prompt({.kind = Prompt::Kind::ActionSheet,
                 .buttons = titles,
                 .subtitles = subtitles,
                 .rowHeight = rowHeight_,
                 .pressed =
                     [sheet](int index) {
                         if (sheet)
                             emit sheet->didSelectIndex(index, sheet->list_.at(index));
                     }}))
        ->show();
}

ZRPickView::ZRPickView(Prompt::Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {}

ZRPickView* ZRPickView::initPickviewWithArray(const QStringList& titles, QObject* parent) {
    return new ZRPickView({.kind = Prompt::Kind::ListPicker, .buttons = titles}, parent);
}

ZRPickView* ZRPickView::initDatePickWithDate(const QDateTime& date, Prompt::DateMode mode, QObject* parent) {
    return new ZRPickView({.kind = Prompt::Kind::DatePicker, .date = date, .dateMode = mode}, parent);
}

void ZRPickView::show() {
    Prompt::Options options = options_;
    QPointer<ZRPickView> picker = this;
    options.picked = [picker](const QString& result) {
        if (picker)
            emit picker->toolbarDoneBtnHaveClick(picker, result);
    };
    (new Prompt(std::move(options)))->show();
}
