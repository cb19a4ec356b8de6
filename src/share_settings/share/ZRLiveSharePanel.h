#pragma once

#include "api/Records.h"
#include "share_settings/share/ShareInfo.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <functional>

/// The sheet that slides up from the bottom of the window with the five share targets. Whatever it is opened from
/// (a live, replay or post; a screenshot of the room; a banner's page), it gathers one share info, reports the
/// chosen target to analytics and, 0.3 s after the tap, hands the share to the targets; it never speaks to an
/// outside application itself. It is shown once and dismissed once; the window's share layer shows the panel that
/// is up.
class ZRLiveSharePanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screens that share")
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    /// The buttons, left to right, as their tags count them.
    static constexpr int kFirstTag = 1000;
    static constexpr int kTargets = 5;
    static constexpr auto kShareDelay = std::chrono::milliseconds(300);
    static constexpr auto kSlide = std::chrono::milliseconds(300);

    /// A live, replay or post; its share texts are asked for at once.
    explicit ZRLiveSharePanel(const ZRLiveModel& record);
    /// A picture: its small version and its full encoded data.
    ZRLiveSharePanel(const QImage& thumb, const QByteArray& origin);
    /// A banner's web page.
    explicit ZRLiveSharePanel(const ZRSliderModel& banner);
    ~ZRLiveSharePanel() override;

    /// The panel that is up, for the window's layer.
    static ZRLiveSharePanel* current();

    /// Slides the sheet in over the window; the panel then lives until it has been dismissed.
    void showAtView();
    bool isShown() const { return shown_; }
    /// Called at the start of every dismissal: true when a target was chosen.
    void setDismissBlock(std::function<void(bool shared)> block) { dismissBlock_ = std::move(block); }

    const ShareInfo& shareInfo() const { return info_; }
    /// 0 live or replay, 1 photo post, 3 picture, 4 web page.
    int type() const { return type_; }

    /// A target button, by tag; any other tag shares nothing.
    Q_INVOKABLE void btnClick(int tag);
    Q_INVOKABLE void btnCancelClick() { dismiss(false); }
    /// A tap anywhere outside the sheet.
    Q_INVOKABLE void singTap() { dismiss(false); }
    /// Called by the layer once the sheet has slid away.
    Q_INVOKABLE void removed();

    void dismiss(bool shared);

signals:
    void shownChanged();

private:
    void getShareInfoWithScid(const QString& scid);
    void share(int tag);

    ShareInfo info_;
    int type_ = 0;
    bool shown_ = false;
    bool dismissing_ = false;
    std::function<void(bool)> dismissBlock_;
};

/// The window's view of the panel that is up.
class SharePanelHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ZRLiveSharePanel* panel READ panel NOTIFY panelChanged)

public:
    SharePanelHost();
    ~SharePanelHost() override;
    ZRLiveSharePanel* panel() const { return ZRLiveSharePanel::current(); }
    /// Tells every window's layer that another panel is up, or none.
    static void panelReplaced();

signals:
    void panelChanged();
};
