#include "app/RouteTable.h"

namespace {

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

} // namespace

QString route_table::notBuiltText() {
    return QStringLiteral("该功能即将上线，敬请期待");
}

std::optional<QUrl> route_table::screenFor(const Route& route) {
    // A feature that builds a screen adds its line here, mapping the route's fields to the screen's properties.
    return std::visit(
        Overloaded{
            [](const auto&) -> std::optional<QUrl> { return std::nullopt; },
        },
        route);
}

QString route_table::tabTitle(Tab tab) {
    switch (tab) {
    case Tab::Home:
        return QStringLiteral("首页");
    case Tab::Found:
        return QStringLiteral("发现");
    case Tab::Me:
        return QStringLiteral("我");
    }
    return {};
}

std::optional<QUrl> route_table::tabRoot(Tab) {
    return std::nullopt;
}

std::optional<QUrl> route_table::signInRoot() {
    return std::nullopt;
}
