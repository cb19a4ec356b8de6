#pragma once

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

#include <functional>

/// One question put to the user: an alert, an action sheet or a picker. The prompt centre shows one at a time;
/// the answer reaches the asker's own callback, on the main thread, once.
class Prompt : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made through Alerts, ZRActionSheet or ZRPickView")
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QStringList buttons READ buttons CONSTANT)
    Q_PROPERTY(QStringList subtitles READ subtitles CONSTANT)
    Q_PROPERTY(int cancelIndex READ cancelIndex CONSTANT)
    Q_PROPERTY(QDateTime date READ date CONSTANT)
    Q_PROPERTY(DateMode dateMode READ dateMode CONSTANT)
    Q_PROPERTY(int rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(QString view READ view CONSTANT)
    Q_PROPERTY(QVariantList wheels READ wheels CONSTANT)

public:
    enum class Kind { Alert, ActionSheet, ListPicker, DatePicker };
    Q_ENUM(Kind)
    enum class DateMode { Date, Time, DateAndTime };
    Q_ENUM(DateMode)

    struct Options {
        Kind kind = Kind::Alert;
        QString title;
        QString message;
        QStringList buttons; ///< Alert buttons, sheet rows or the picker's titles.
        QStringList subtitles;
        int cancelIndex = -1; ///< The button that the backdrop and Esc press; none when -1.
        QDateTime date;
        DateMode dateMode = DateMode::Date;
        int rowHeight = 53;
        std::function<void(int index)> pressed;
        std::function<void(const QString& result)> picked;
    };

    explicit Prompt(Options options, QObject* parent = nullptr);

    Kind kind() const { return options_.kind; }
    QString title() const { return options_.title; }
    QString message() const { return options_.message; }
    QStringList buttons() const { return options_.buttons; }
    QStringList subtitles() const { return options_.subtitles; }
    int cancelIndex() const { return options_.cancelIndex; }
    QDateTime date() const { return options_.date; }
    DateMode dateMode() const { return options_.dateMode; }
    int rowHeight() const { return options_.rowHeight; }

    /// The view file, beside the prompt layer, that shows this kind of prompt.
    QString view() const;
    /// A picker's wheels, left to right: each {"labels": the rows' texts, "current": the row turned to at first,
    /// "wide": whether it takes the panel's width}.
    /// A list picker has one wheel of its titles; a time picker hours and minutes; a date picker years, months, days.
    QVariantList wheels() const;
    /// The date that a date picker's wheels stand on: the first date's time of day (or day, for a time picker)
    /// with the wheels' fields, the day held within its month.
    Q_INVOKABLE QDateTime dateAt(const QList<int>& rows) const;

    /// Puts the prompt in the queue of the prompt centre, which takes it.
    void show();

    /// From the view: a button or row was pressed.
    Q_INVOKABLE void choose(int index);
    /// From the view: the picker's Done with the wheel's row, or the date on its wheels.
    Q_INVOKABLE void pickRow(int row);
    Q_INVOKABLE void pickDate(const QDateTime& date);
    /// From the view: Done, with the rows that the wheels stand on.
    Q_INVOKABLE void pickWheels(const QList<int>& rows);
    /// From the view: the backdrop was tapped or Esc pressed.
    Q_INVOKABLE void cancel();

signals:
    void finished();

private:
    void close();

    Options options_;
    bool done_ = false;
};
