#pragma once

#include <QString>
#include <QUrl>

#include <initializer_list>
#include <optional>
#include <utility>

/// A page speaks to the application by navigating to an address that holds a command word. Words are matched in
/// their table's order as plain substrings of the whole address text, the first match winning, so a word in a query
/// counts too; the pages of the product rely on that.
template <typename Command>
std::optional<Command> pageCommand(const QUrl& address, std::initializer_list<std::pair<const char*, Command>> table) {
    const QString text = QUrl::fromPercentEncoding(address.toEncoded());
    for (const auto& [word, command] : table) {
        if (text.contains(QLatin1String(word)))
            return command;
    }
    return std::nullopt;
}
