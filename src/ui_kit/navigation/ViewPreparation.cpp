/*
 * Imports the modules through a small throwaway component, then starts the view's asynchronous
 * compilation and holds on to its component.
 */
#include "ui_kit/navigation/ViewPreparation.h"

#include <QQmlComponent>

ViewPreparation::ViewPreparation(QQmlEngine& engine, const View& view) {
    if (!view.modules.isEmpty()) {
        // For modules A and B the source imports QtQml, A and B, then declares a QtObject as its
        // root.
        QByteArray imports = "import QtQml\n";
        for (const QString& module : view.modules)
            imports += "import " + module.toUtf8() + '\n';
        QQmlComponent modules(&engine);
        modules.setData(imports + "QtObject {}\n", QUrl());
    }
    view_ = std::make_unique<QQmlComponent>(&engine, view.url, QQmlComponent::Asynchronous);
}

ViewPreparation::~ViewPreparation() = default;

bool ViewPreparation::isReady() const {
    return view_->isReady();
}
