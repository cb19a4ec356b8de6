#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;
struct ZRGradeInfo;

/// 等级: the signed-in member's level in its ribbon, the experience gathered, what is missing to the next level and
/// the bar between, over what a level gives and how to gain one. It asks once, when it opens.
class ZRUserGradeViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the me tab or settings")
    Q_PROPERTY(QString avatar READ avatar CONSTANT)
    Q_PROPERTY(QString gradeText READ gradeText NOTIFY changed)
    Q_PROPERTY(QString accumulativeText READ accumulativeText NOTIFY changed)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)

public:
    static constexpr double kTrackWidth = 241;
    static inline const QString kPlaceholder = QStringLiteral("等级权益");

    explicit ZRUserGradeViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);

    QString avatar() const { return avatar_; }
    QString gradeText() const { return gradeText_; }
    QString accumulativeText() const { return accumulativeText_; }
    QString distanceText() const { return distanceText_; }
    /// The filled part of the bar as the server gives it, not limited: above 1 the fill runs past the track.
    double progress() const { return progress_; }

signals:
    void changed();

private:
    void apply(const ZRGradeInfo& info);

    QString avatar_;
    QString gradeText_ = kPlaceholder;
    QString accumulativeText_ = kPlaceholder;
    QString distanceText_ = kPlaceholder;
    double progress_ = 0;
};
