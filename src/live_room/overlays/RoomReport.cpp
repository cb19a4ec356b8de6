/*
 * Offers the reasons in an action sheet and sends the chosen row's title as feedback on the live
 * `scid_` names. The outcome is told by a one-second tip.
 */
#include "live_room/overlays/RoomReport.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveTool.h"
#include "shell/ZRUmeng.h"
#include "ui_kit/prompts/ZRActionSheet.h"

RoomReport::RoomReport(ZRLiveHttpClient& http, QString scid, QObject* parent)
    : QObject(parent), http_(http), scid_(std::move(scid)) {}

QList<ZRActionSheetModel> RoomReport::reasons() {
    return {
        {.title = QStringLiteral("不喜欢这个直播"), .type = int(Reason::Dislike)},
        {.title = QStringLiteral("色情违规直播"), .type = int(Reason::Pornography)},
        {.title = QStringLiteral("政治敏感直播"), .type = int(Reason::Politics)},
        {.title = QStringLiteral("直播诈骗垃圾信息"), .type = int(Reason::Fraud)},
        {.title = QStringLiteral("取消"), .type = int(Reason::Cancel)},
    };
}

void RoomReport::open() {
    auto* sheet = new ZRActionSheet(reasons(), 53, this);
    connect(sheet, &ZRActionSheet::didSelectIndex, this, [this, sheet](int, const ZRActionSheetModel& row) {
        chosen(row);
        // The sheet is still emitting the signal that runs this lambda, so it is deleted later
        // from the event loop and not on the spot.
        sheet->deleteLater();
    });
    sheet->showInView();
}

void RoomReport::chosen(const ZRActionSheetModel& row) {
    if (row.type == int(Reason::Cancel))
        return;
    http_.feedbackWithContent(
        row.title, kReportType, scid_, QString(),
        {.context = this,
         .success = [](const Done&) { ZRLiveTool::showTips(QStringLiteral("举报成功"), std::chrono::seconds(1)); },
         .failure =
             [](const ApiError&) { ZRLiveTool::showTips(QStringLiteral("举报失败"), std::chrono::seconds(1)); }});
    // Counted as soon as the request is handed over, without waiting for the answer: a report that
    // fails is counted too, a tap on "取消" is not.
    ZRUmeng::umengEvent(QStringLiteral("ReportHandle"), {{QStringLiteral("type"), QStringLiteral("live")}});
}
