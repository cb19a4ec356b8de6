#pragma once

#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

/// The round "连击" button that follows a combo gift's send: a five-second countdown, a ring that drains with it
/// and four preset amounts. It decides nothing about money; the panel does.
class ComboButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the gift panel")
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(bool folding READ isFolding NOTIFY changed)
    Q_PROPERTY(int fullCount READ fullCount NOTIFY changed)
    Q_PROPERTY(QStringList presets READ presets NOTIFY changed)
    Q_PROPERTY(int ringSerial READ ringSerial NOTIFY changed)
    Q_PROPERTY(int tapSerial READ tapSerial NOTIFY changed)

public:
    static constexpr int kFullCount = 50;
    static constexpr std::chrono::milliseconds kCountStep{100};
    static constexpr std::chrono::milliseconds kRing{5000};
    static constexpr std::chrono::milliseconds kFoldToFade{350};
    static constexpr std::chrono::milliseconds kFade{300};

    explicit ComboButton(QObject* parent = nullptr);

    void show();
    /// Hides at once; the ring still ends the combo.
    void dismiss();
    void startTimer();
    void startRing();
    /// The gift's `number`: four amounts joined by commas; anything else keeps the presets.
    void updatePathItems(const QString& number);
    /// The amount of a preset; nothing unless it reads as a whole number of at least 1.
    std::optional<qint64> presetAmount(int index) const;
    /// Floats "+ N" above the button.
    void showCountLabel(qint64 amount);

    bool isShown() const { return shown_; }
    bool isFolding() const { return folding_; }
    int fullCount() const { return fullCount_; }
    QStringList presets() const { return presets_; }
    int ringSerial() const { return ringSerial_; }
    int tapSerial() const { return tapSerial_; }

signals:
    void changed();
    void countFloated(const QString& text);
    /// The combo ended and the button has faded out.
    void finished();

private:
    void ringEnded();

    bool shown_ = false;
    bool folding_ = false;
    int fullCount_ = kFullCount;
    QStringList presets_{"66", "520", "888", "1314"};
    int ringSerial_ = 0;
    int tapSerial_ = 0;
    ZRLiveTimer countdown_;
    ZRLiveTimer ring_;
    ZRLiveTimer fold_;
};
