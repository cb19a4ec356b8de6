#pragma once

#include "api/LiveRecords.h"
#include "api/Records.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QVariantList>

/// The page shown when a live is over: to its anchor the server's final figures, to anyone else how many watched,
/// and the ways on (back home, the anchor's page, following him).
class LiveEndScreen : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed by the room")
    Q_PROPERTY(bool isSelf READ isSelf CONSTANT)
    Q_PROPERTY(bool fromReplay READ fromReplay CONSTANT)
    Q_PROPERTY(QString anchorName READ anchorName CONSTANT)
    Q_PROPERTY(QString cover READ cover CONSTANT)
    Q_PROPERTY(QString duration READ duration CONSTANT)
    /// The figures shown, each {"title", "value"}; the first is the main one.
    Q_PROPERTY(QVariantList figures READ figures NOTIFY figuresChanged)
    /// The main figure is not known yet.
    Q_PROPERTY(bool waiting READ waiting NOTIFY figuresChanged)
    Q_PROPERTY(bool showsFollow READ showsFollow CONSTANT)
    Q_PROPERTY(bool following READ following NOTIFY followChanged)

public:
    /// A figure the server has not counted yet.
    static constexpr qint64 kNotYet = -9999;

    LiveEndScreen(ZRLiveModel live, int anchorFocus, std::optional<LiveStatistics> statistics, QString duration,
                  bool fromReplay);

    bool isSelf() const { return isSelf_; }
    bool fromReplay() const { return fromReplay_; }
    QString anchorName() const { return live_.nickname; }
    QString cover() const { return live_.covers.b; }
    QString duration() const { return duration_; }
    QVariantList figures() const;
    bool waiting() const;
    bool showsFollow() const { return showsFollow_; }
    bool following() const { return focus_ == ZRLiveUser::Following || focus_ == ZRLiveUser::Mutual; }
    const LiveStatistics& statistics() const { return statistics_; }

    /// "关注主播": follows the anchor once; inert while a request is open and once he is followed.
    Q_INVOKABLE void follow();
    /// "返回": home, the first tab at its root.
    Q_INVOKABLE void goHome();
    /// "去主播首页".
    Q_INVOKABLE void openAnchorPage();
    /// The share card and its button: the share panel of the ended live.
    Q_INVOKABLE void share();
    /// The close button and "完成": back below the room.
    Q_INVOKABLE void close();

    /// "直播时长 …" for a length in seconds.
    static QString durationText(qint64 seconds);

signals:
    void figuresChanged();
    void followChanged();

private:
    void setFocus(int focus, bool failed);

    const ZRLiveModel live_;
    const bool isSelf_;
    const bool fromReplay_;
    const QString duration_;
    const bool showsFollow_;
    LiveStatistics statistics_;
    int focus_;
    bool followRequested_ = false;
};
