// What the Disk Map tests need beyond the other supports, as the QML
// singleton `DiskMapSupport` (module KelvoDiskMapTest): tiles given straight
// to a screen's model, so geometry and texts are exact, and the touchpad's
// pinch sent through the window as the platform would. Registered when the
// application object is made, like SheetSupport.
#include "app/diskmap/DiskMapModel.h"
#include "platform/places/Home.h"

#include <QCoreApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

using namespace kelvo;

namespace {

class DiskMapSupport : public QObject {
    Q_OBJECT

public:
    // Replaces the model's tiles: [{name, size, dir, other}], each a child of
    // the folder shown (the bucket: the folder itself).
    Q_INVOKABLE void setTiles(kelvo::DiskMapModel* model, const QVariantList& tiles) {
        if (!model) return;
        std::vector<TreeNode> nodes;
        for (const QVariant& v : tiles) {
            const QVariantMap t = v.toMap();
            TreeNode n;
            n.name = t.value("name").toString().toStdString();
            n.isOther = t.value("other").toBool();
            n.isDir = t.value("dir").toBool();
            n.path = n.isOther ? model->current() : model->current() + "/" + n.name;
            n.size = t.value("size").toLongLong();
            nodes.push_back(std::move(n));
        }
        model->setNodes(std::move(nodes));
    }

    // The folder shown, as text (for comparisons only).
    Q_INVOKABLE QString current(kelvo::DiskMapModel* model) const {
        return model ? QString::fromStdString(model->current()) : QString();
    }
    Q_INVOKABLE QString home() const { return QString::fromStdString(platform::homeFolder()); }

    // One zoom step of a touchpad pinch at (x, y) of `item`, delivered to its
    // window; whether something took it.
    Q_INVOKABLE bool pinch(QQuickItem* item, qreal x, qreal y, qreal step) {
        if (!item || !item->window()) return false;
        QQuickWindow* window = item->window();
        const QPointF scene = item->mapToScene(QPointF(x, y));
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, scene, scene,
                                  window->mapToGlobal(scene), step, QPointF());
        QCoreApplication::sendEvent(window, &event);
        return event.isAccepted();
    }
};

void registerDiskMapSupport() {
    qmlRegisterSingletonType<DiskMapSupport>("KelvoDiskMapTest", 1, 0, "DiskMapSupport",
                                             [](QQmlEngine*, QJSEngine*) -> QObject* { return new DiskMapSupport; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerDiskMapSupport)

#include "DiskMapTestSupport.moc"
