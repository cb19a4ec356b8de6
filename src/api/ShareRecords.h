#pragma once

#include <QString>

class JsonView;

/// What a share says on each target, from the server's share texts or a banner's `share` object. A target without
/// a text falls back to the share's default title.
struct ShareTexts {
    QString weibo;
    QString weixin;
    QString weixinCircle;
    QString qq;
    QString qZone;

    /// The keys "weibo", "weixin", "weixinCircle", "qq" and "qZone"; texts only, anything else reads empty.
    static ShareTexts fromJson(const JsonView& json);
    /// The text of target 0 (microblog) to 4 (QZone); empty outside that range.
    QString forTarget(int target) const;
    bool isEmpty() const;
    bool operator==(const ShareTexts&) const = default;
};
