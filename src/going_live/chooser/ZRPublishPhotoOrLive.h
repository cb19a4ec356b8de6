#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QQmlEngine>

#include <functional>

/// The panel that slides up from the tab bar's centre button: "照片" (0) or "直播" (1). A choice is reported once
/// the panel has slid away; closing it any other way reports nothing.
class ZRPublishPhotoOrLive : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the tab bar")
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    static constexpr std::chrono::milliseconds kSlide{300};
    enum Choice { Photo = 0, Live = 1 };

    explicit ZRPublishPhotoOrLive(QObject* parent = nullptr);
    ~ZRPublishPhotoOrLive() override;

    void setDismissBlock(std::function<void(int index)> block) { dismissBlock_ = std::move(block); }
    bool isShown() const { return shown_; }

    Q_INVOKABLE void showAtView();
    Q_INVOKABLE void dismiss();
    /// A choice button: the panel closes, and the owner hears the index once it has.
    Q_INVOKABLE void btnClick(int index);

signals:
    void shownChanged();

private:
    bool shown_ = false;
    std::function<void(int)> dismissBlock_;
    std::optional<Clock::Alarm> report_;
};
