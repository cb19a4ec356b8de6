#pragma once

#include "platform/Service.h"

#include <QMap>
#include <QString>

#include <functional>

/// One report to the analytics service.
struct AnalyticsEvent {
    enum class Kind { Event, Recharge, Buy, Use, PageBegin, PageEnd };
    Kind kind = Kind::Event;
    QString name;
    QMap<QString, QString> attributes;
    bool operator==(const AnalyticsEvent&) const = default;
};

/// The one door to the analytics service. Its key comes from the settings; where reports go is the sink's business
/// (the application hands them to its log and the local backend, tests record them).
class ZRUmeng : public Service<ZRUmeng> {
public:
    using Sink = std::function<void(const AnalyticsEvent&)>;

    ZRUmeng(QString appKey, QString version, Sink sink);

    /// The text of the resource ":/Channel", or "App Store" when there is none.
    static QString chancel();
    static QString appKey() { return sharedInstance().appKey_; }
    static QString version() { return sharedInstance().version_; }

    static void umengEvent(const QString& name);
    static void umengEvent(const QString& name, const QMap<QString, QString>& attributes);
    /// The attributes with the number's text under "__ct__", which replaces any the caller put there.
    static void umengEvent(const QString& name, QMap<QString, QString> attributes, double number);
    /// Money paid for coins.
    static void umengRecharge(double cash, int source, double coins);
    /// An item bought and used at once: a buy report, then a use report.
    static void umengConsume(const QString& item, int amount, double price);

    static void beginLogPageView(const QString& page);
    static void endLogPageView(const QString& page);

private:
    static void send(const AnalyticsEvent& event);

    const QString appKey_;
    const QString version_;
    const Sink sink_;
};
