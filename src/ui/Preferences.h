#pragma once
// The user's one stored flag, "onboarded", in an INI file under
// $XDG_CONFIG_HOME/Kelvo. Each instance reads the store when it is made, as a
// launch does, and writes through at once, so the value survives restarts.
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace kelvo::ui {

class Preferences : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool onboarded READ onboarded WRITE setOnboarded NOTIFY onboardedChanged)

public:
    explicit Preferences(QObject* parent = nullptr);

    bool onboarded() const { return onboarded_; }
    void setOnboarded(bool value);

    // The store's file: XDG config home + "/Kelvo/Kelvo.conf"; "" without a usable home.
    static QString storePath();

Q_SIGNALS:
    void onboardedChanged();

private:
    bool onboarded_ = false;
};

} // namespace kelvo::ui
