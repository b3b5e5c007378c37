#include "ui/ModelTypes.h"

namespace kelvo::ui {
namespace {
kelvo::AppModel* instance = nullptr;  // main thread only
}

void AppModelForeign::setInstance(kelvo::AppModel* model) { instance = model; }

kelvo::AppModel* AppModelForeign::create(QQmlEngine*, QJSEngine* js) {
    Q_ASSERT(instance);
    // The engine must not delete the model: its owner does.
    js->setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

} // namespace kelvo::ui
