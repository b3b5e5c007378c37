#pragma once
// The files of one finding for the finding sheet: a live view onto AppModel
// that looks the finding up again on every change of the findings (so a
// finding that goes leaves an empty model with `exists` false) and refreshes
// the ticks on every change of the selection. Keeps no copy of either.
// Main thread only; the model it views must outlive it or be cleared first.
#include "app/state/AppModel.h"

#include <QAbstractListModel>
#include <QPointer>

namespace kelvo {

class FindingItemsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(kelvo::AppModel* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(QString findingId READ findingId WRITE setFindingId NOTIFY findingIdChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY findingChanged)
    Q_PROPERTY(QString title READ title NOTIFY findingChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY findingChanged)
    Q_PROPERTY(QString category READ category NOTIFY findingChanged)
    Q_PROPERTY(QString rating READ rating NOTIFY findingChanged)
    Q_PROPERTY(QString reason READ reason NOTIFY findingChanged)
    // The finding's items in the selection, and AppModel.selectedSize of the finding.
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionCountsChanged)
    Q_PROPERTY(qint64 selectedSize READ selectedSize NOTIFY selectionCountsChanged)

public:
    enum Role {
        nameRole = Qt::UserRole + 1,  // last path component
        locationRole,                 // the path as shown ("~" for home)
        sizeRole,
        ratingRole,  // raw value: the item's own, else the finding's
        noteRole,    // "" without a note
        selectedRole,
        iconRole,         // icon-theme name of the file's type
        genericIconRole,  // its generic fallback
    };
    Q_ENUM(Role)

    explicit FindingItemsModel(QObject* parent = nullptr);

    AppModel* app() const { return app_; }
    void setApp(AppModel* app);
    QString findingId() const { return findingId_; }
    void setFindingId(const QString& id);

    bool exists() const { return finding() != nullptr; }
    QString title() const;
    QString symbol() const;
    QString category() const;
    QString rating() const;
    QString reason() const;
    int selectedCount() const;
    qint64 selectedSize() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void appChanged();
    void findingIdChanged();
    void findingChanged();
    void selectionCountsChanged();

private:
    const Finding* finding() const;
    void rebuild();
    void selectionMoved();

    QPointer<AppModel> app_;
    QString findingId_;
    std::string id_;  // findingId_ as the engine spells it
    int rows_ = 0;    // the row count last announced to the views
};

} // namespace kelvo
