#pragma once
// Registers a test's support object as a QML singleton that is handed the
// application state of the engine asking for it. The object lives as long as
// the process; QML never takes ownership of it.
#include "ui/ModelTypes.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace kelvo::testing {

template <class Support>
Support*& supportInstance() {
    static Support* instance = nullptr;
    return instance;
}

// `Support` has a public `app` member (the AppModel pointer). Call from a
// Q_COREAPP_STARTUP_FUNCTION, on the main thread.
template <class Support>
Support* registerSupportSingleton(const char* uri, const char* name) {
    supportInstance<Support>() = new Support;
    qmlRegisterSingletonType<Support>(uri, 1, 0, name, [](QQmlEngine* qml, QJSEngine* js) -> QObject* {
        Support* support = supportInstance<Support>();
        support->app = ui::AppModelForeign::create(qml, js);
        js->setObjectOwnership(support, QJSEngine::CppOwnership);
        return support;
    });
    return supportInstance<Support>();
}

} // namespace kelvo::testing
