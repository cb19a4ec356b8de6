#include "account/AccountTips.h"

#include "shell/ZRLiveTool.h"
#include "shell/ZRUmeng.h"

void account::tip(const QString& text, std::chrono::milliseconds duration) {
    ZRLiveTool::showTips(text, duration);
}

QString account::failureText(const ApiError& error) {
    return error.kind == ApiError::Kind::Server ? error.text() : QStringLiteral("操作未能完成，请检查网络");
}

void account::tipForFailure(const ApiError& error) {
    tip(failureText(error));
}

void account::report(const QString& name, const QString& count) {
    if (!ZRUmeng::hasSharedInstance())
        return;
    if (count.isEmpty())
        ZRUmeng::umengEvent(name);
    else
        ZRUmeng::umengEvent(name, {{"name", count}});
}
