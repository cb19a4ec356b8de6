#include "going_live/start/WeiboStatus.h"

#include "shell/QNTString.h"

namespace weibo_status {

QString shareWeiboTitle(const QString& card, const QString& downloadUrl) {
    QString text = QStringLiteral("分享了“澄屿台”直播视频，真是想不到竟然有这种演技！（来自%1）APP下载地址：%2")
                       .arg(card, downloadUrl);
    if (QNTString::ZRStringCount(text) <= kMostLength)
        return text;
    qsizetype cut = std::min<qsizetype>(kMostLength, text.size());
    // Half of a character would make the status unreadable to the service.
    if (cut > 0 && cut < text.size() && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

} // namespace weibo_status
