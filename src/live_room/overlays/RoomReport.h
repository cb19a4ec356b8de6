#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

struct ZRActionSheetModel;
class ZRLiveHttpClient;

/// Reporting the live on show: a sheet of four reasons and "取消"; a reason goes to the server as a report of the
/// live, and a tip tells how it went.
class RoomReport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a live visit")

public:
    /// The sheet's rows; the last is "取消".
    enum class Reason { Dislike = 1, Pornography = 2, Politics = 3, Fraud = 4, Cancel = 5 };
    static constexpr int kReportType = 4;

    RoomReport(ZRLiveHttpClient& http, QString scid, QObject* parent = nullptr);

    /// The reasons' rows, in the order the sheet shows them.
    static QList<ZRActionSheetModel> reasons();
    /// Opens the sheet.
    Q_INVOKABLE void open();
    /// What a chosen row does: nothing for "取消", a report with the row's title for any other.
    void chosen(const ZRActionSheetModel& row);

private:
    ZRLiveHttpClient& http_;
    const QString scid_;
};
