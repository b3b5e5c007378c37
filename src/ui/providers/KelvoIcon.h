#pragma once
// Kelvo's one icon, the drive on the blue-to-purple tile: the scalable file
// that is installed beside the desktop entry (data/, named after the app's
// identifier), compiled in so that the window and the tray entry show the very
// same picture, installed or not. Needs the QGuiApplication.
#include <QIcon>

namespace kelvo::ui {

QIcon kelvoIcon();

} // namespace kelvo::ui
