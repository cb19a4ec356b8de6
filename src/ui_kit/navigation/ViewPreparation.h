#pragma once

#include <QStringList>
#include <QUrl>

#include <memory>

class QQmlComponent;
class QQmlEngine;

/// Compiles a screen's view on the QML loader's thread while the main thread does other work, such as making the
/// window, so that the screen's first push finds its types compiled.
///
/// The loader stops at every module that it imports for the first time in an engine until the main thread has set
/// the module up, which the main thread does only while it waits for the loader. The modules that the view's tree
/// imports and the engine has not imported yet are therefore imported first, on the main thread; one left out costs
/// only the overlap.
class ViewPreparation {
public:
    struct View {
        QUrl url;
        QStringList modules;
    };

    ViewPreparation(QQmlEngine& engine, const View& view);
    ~ViewPreparation();
    ViewPreparation(const ViewPreparation&) = delete;
    ViewPreparation& operator=(const ViewPreparation&) = delete;

    /// Whether the view's types are compiled; false while the loader works, and for a view that does not compile.
    bool isReady() const;

private:
    std::unique_ptr<QQmlComponent> view_;
};
