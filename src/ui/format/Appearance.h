#pragma once
// Light or dark: follows the application palette (which the desktop's theme
// sets), so the glows, cards and texts switch while the window is open.
#include <QObject>
#include <QQmlEngine>

namespace kelvo::ui {

class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)

public:
    explicit Appearance(QObject* parent = nullptr);

    // Dark when the palette's window colour is darker than middle grey.
    bool dark() const { return dark_; }

Q_SIGNALS:
    void darkChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    bool dark_ = false;
};

} // namespace kelvo::ui
