/*
 * Turns calls about events, money and page views into AnalyticsEvent values and passes them to one
 * sink. The reporting methods are static and end in send, which looks up the shared instance, so
 * callers hold no object. A report made while there is no instance is dropped without an error.
 */
#include "shell/ZRUmeng.h"

#include <QFile>

ZRUmeng::ZRUmeng(QString appKey, QString version, Sink sink)
    : appKey_(std::move(appKey)), version_(std::move(version)), sink_(std::move(sink)) {}

QString ZRUmeng::chancel() {
    QFile file(":/Channel");
    if (!file.open(QIODevice::ReadOnly))
        return "App Store";
    // A resource holding only spaces or a line end is empty once trimmed, and so gives the default
    // too.
    const QString channel = QString::fromUtf8(file.readAll()).trimmed();
    return channel.isEmpty() ? QString("App Store") : channel;
}

void ZRUmeng::umengEvent(const QString& name) {
    send({.name = name});
}

void ZRUmeng::umengEvent(const QString& name, const QMap<QString, QString>& attributes) {
    send({.name = name, .attributes = attributes});
}

void ZRUmeng::umengEvent(const QString& name, QMap<QString, QString> attributes, double number) {
    // The map is this method's own copy, so the caller's keeps its old "__ct__". The number 42 is
    // written as "42", without trailing zeros.
    attributes.insert("__ct__", QString::number(number, 'g', 15));
    send({.name = name, .attributes = attributes});
}

void ZRUmeng::umengRecharge(double cash, int source, double coins) {
    send({.kind = AnalyticsEvent::Kind::Recharge,
          .attributes = {{"cash", QString::number(cash, 'g', 15)},
                         {"source", QString::number(source)},
                         {"coin", QString::number(coins, 'g', 15)}}});
}

void ZRUmeng::umengConsume(const QString& item, int amount, double price) {
    const QMap<QString, QString> values{
        {"item", item}, {"amount", QString::number(amount)}, {"price", QString::number(price, 'g', 15)}};
    send({.kind = AnalyticsEvent::Kind::Buy, .attributes = values});
    send({.kind = AnalyticsEvent::Kind::Use, .attributes = values});
}

void ZRUmeng::beginLogPageView(const QString& page) {
    send({.kind = AnalyticsEvent::Kind::PageBegin, .name = page});
}

void ZRUmeng::endLogPageView(const QString& page) {
    send({.kind = AnalyticsEvent::Kind::PageEnd, .name = page});
}

// Only a plain event needs a name; umengRecharge and umengConsume send theirs without one. An
// empty sink is skipped, since calling an empty std::function throws.
void ZRUmeng::send(const AnalyticsEvent& event) {
    if (!hasSharedInstance() || (event.name.isEmpty() && event.kind == AnalyticsEvent::Kind::Event))
        return;
    if (const Sink& sink = sharedInstance().sink_)
        sink(event);
}
