#pragma once

#include <QString>

#include <optional>

/// Texts of amounts, as the wallet's screens show them.
namespace wallet_text {

/// An amount with thousands separators: "0" for an empty text or one whose value is 0; else the whole part's digits
/// in groups of three joined by ",", then the rest of the text unchanged ("1234567.5" gives "1,234,567.5").
QString rmbStringWith(const QString& amount);

/// A cash figure in yuan: 0 or below (or none) as "0", else with one decimal place and separators.
QString cashText(const std::optional<double>& yuan);

/// A count of diamonds: 0 or below (or none) as "0", else the whole number.
QString countText(const std::optional<double>& count);

/// Whole yuan typed into a form: digits alone, above 0; nothing for anything else ("1+999", "12.5", "-5", "").
std::optional<qint64> wholeYuan(const QString& typed);

} // namespace wallet_text
