#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"

#include <QUrl>

/// One page of the web inside the application. Pages of the product's own hosts receive the member's session as
/// `secdata`; a thin bar under the title shows the loading progress (so no spinner covers the page); the back button
/// steps back through the page's history before it closes the screen, and after the first step back a 关闭 button
/// closes it from any depth. Subclasses act on page commands, addresses that the screen handles instead of loading.
///
/// The view is a web view that asks `shouldStartLoad` before every navigation and reports loading, progress and
/// the document's title; the screen asks the view to step back or to run a script through signals.
class ZRH5ViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the route table and by the screens of web pages")
    Q_PROPERTY(QUrl webURL READ webURL NOTIFY webURLChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool closeButtonShown READ isCloseButtonShown NOTIFY closeButtonShownChanged)
    Q_PROPERTY(BarButton barButton READ barButton CONSTANT)
    Q_PROPERTY(bool showsAgreeBar READ showsAgreeBar CONSTANT)

public:
    /// The button at the bar's right end, which `rightBarButtonClicked` answers.
    enum class BarButton { None, Share, Close };
    Q_ENUM(BarButton)

    static constexpr auto kTipDuration = std::chrono::seconds(1);

    /// Loads the address, with the member's session when it is one of the product's pages.
    explicit ZRH5ViewController(const QString& webURLString, QObject* parent = nullptr);
    ~ZRH5ViewController() override;

    QUrl webURL() const { return webURL_; }
    double progress() const { return progress_; }
    bool isCloseButtonShown() const { return closeButtonShown_; }
    virtual BarButton barButton() const { return BarButton::None; }
    virtual bool showsAgreeBar() const { return false; }

    /// The page's "document.title" becomes the screen's title once it has loaded, or once its progress passes 0.3.
    void setUpdateTitleWhenLoaded(bool update) { updateTitleWhenLoaded_ = update; }
    bool updateTitleWhenLoaded() const { return updateTitleWhenLoaded_; }
    /// The screen was presented in a stack of its own, which closing dismisses whole.
    void setIsPresent(bool present) { isPresent_ = present; }
    bool isPresent() const { return isPresent_; }

    /// Asked by the view before every navigation of the page: false when the screen acted on it instead.
    Q_INVOKABLE bool shouldStartLoad(const QUrl& address);
    Q_INVOKABLE void webViewDidStartLoad();
    Q_INVOKABLE void webViewDidFinishLoad(const QString& documentTitle);
    Q_INVOKABLE void webViewDidFailLoad();
    /// `progress` from 0 to 1.
    Q_INVOKABLE void webViewProgress(double progress, const QString& documentTitle);
    /// The view says whether the page has history to step back into.
    Q_INVOKABLE void setCanGoBack(bool canGoBack) { canGoBack_ = canGoBack; }

    /// The back button: one page back while the page has history (and the close button from then on), else close.
    void back() override;
    /// 关闭: a presented screen dismisses its stack, a pushed one pops.
    Q_INVOKABLE void close();
    Q_INVOKABLE virtual void rightBarButtonClicked() {}
    Q_INVOKABLE virtual void agreeButtonClicked() {}

signals:
    void webURLChanged();
    void progressChanged();
    void closeButtonShownChanged();
    void goBackRequested();
    /// The view runs the script in the page; its result is not used.
    void scriptRequested(const QString& script);

protected:
    /// For subclasses that make their address themselves.
    struct Unchanged {};
    ZRH5ViewController(Unchanged, QUrl address, QObject* parent);
    void setWebURL(const QUrl& address);

    /// A subclass's page commands: true when the address was acted on and must not load.
    virtual bool handleRequest(const QUrl& address) { return address.isEmpty(); }
    void runScript(const QString& script) { emit scriptRequested(script); }

    /// The address with the signed-in member's session, whatever its host.
    static QUrl withSession(const QUrl& address);

private:
    void takeTitle(const QString& documentTitle);

    QUrl webURL_;
    double progress_ = 0;
    bool closeButtonShown_ = false;
    bool canGoBack_ = false;
    bool updateTitleWhenLoaded_ = false;
    bool isPresent_ = false;
    bool currentPageLoaded_ = false;
};
