#pragma once

#include <QString>

/// The microblog status that announces a live.
namespace weibo_status {

constexpr int kMostLength = 140;

/// The share text with the live's page and the download address, cut to 140 UTF-16 units when its display
/// length is over 140, never inside a surrogate pair.
QString shareWeiboTitle(const QString& card, const QString& downloadUrl);

} // namespace weibo_status
