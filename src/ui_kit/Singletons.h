#pragma once

#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/PromptCenter.h"
#include "ui_kit/prompts/Tips.h"

#include <QQmlEngine>

/// The kit's services as QML singletons: views see the one instance that the services' owner made. The services'
/// own classes carry no QML macro: a second registration of a class hides its properties from qmllint.
namespace ui_kit::singletons {

template <typename T>
T* shared() {
    QJSEngine::setObjectOwnership(&T::sharedInstance(), QJSEngine::CppOwnership);
    return &T::sharedInstance();
}

struct NavigatorSingleton {
    Q_GADGET
    QML_FOREIGN(Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON

public:
    static Navigator* create(QQmlEngine*, QJSEngine*) { return shared<Navigator>(); }
};

struct TipsSingleton {
    Q_GADGET
    QML_FOREIGN(Tips)
    QML_NAMED_ELEMENT(Tips)
    QML_SINGLETON

public:
    static Tips* create(QQmlEngine*, QJSEngine*) { return shared<Tips>(); }
};

struct PromptCenterSingleton {
    Q_GADGET
    QML_FOREIGN(PromptCenter)
    QML_NAMED_ELEMENT(PromptCenter)
    QML_SINGLETON

public:
    static PromptCenter* create(QQmlEngine*, QJSEngine*) { return shared<PromptCenter>(); }
};

} // namespace ui_kit::singletons
