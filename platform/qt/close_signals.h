#pragma once
// SIGTERM, SIGINT, SIGHUP (the terminal or the session that started the program went away) and
// the end of the desktop session close the main window like its close button.

class QWidget;

namespace hangarnet {

void InstallCloseSignals(QWidget* main_window);

}  // namespace hangarnet
