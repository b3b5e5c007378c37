#pragma once
// The items of one History record for its open card: at most the first
// historyRowLimit (200) in stored order, whatever the record's size. A live
// view onto AppModel's History that follows every change of it (a restore
// marks items restored). Main thread only.
#include "app/state/AppModel.h"

#include <QAbstractListModel>
#include <QPointer>

namespace kelvo {

class HistoryItemsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(kelvo::AppModel* app READ app WRITE setApp NOTIFY appChanged)
    // The record's UUID text (the History list's `recordId`).
    Q_PROPERTY(QString recordId READ recordId WRITE setRecordId NOTIFY recordIdChanged)

public:
    enum Role {
        locationRole = Qt::UserRole + 1,  // the original path as shown ("~" for home)
        sizeRole,
        restoredRole,
    };
    Q_ENUM(Role)

    explicit HistoryItemsModel(QObject* parent = nullptr);

    AppModel* app() const { return app_; }
    void setApp(AppModel* app);
    QString recordId() const { return recordId_; }
    void setRecordId(const QString& id);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void appChanged();
    void recordIdChanged();

private:
    const CleanRecord* record() const;
    void rebuild();

    QPointer<AppModel> app_;
    QString recordId_;
    int rows_ = 0;
};

} // namespace kelvo
