#pragma once

#include <QString>

#include <optional>

/// Texts of amounts, as the wallet's screens show them.
namespace wallet_text {

/// A cash figure in yuan: 0 or below (or none) as "0", else with one decimal place and separators grouped from the
/// whole part's own digits (a double, so that 16,777,217 stays itself).
QString cashText(const std::optional<double>& yuan);

/// A count of diamonds: 0 or below (or none) as "0", else the whole number.
QString countText(const std::optional<double>& count);

/// Whole yuan typed into a form: digits alone, above 0; nothing for anything else ("1+999", "12.5", "-5", "").
std::optional<qint64> wholeYuan(const QString& typed);

} // namespace wallet_text
