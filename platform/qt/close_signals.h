#pragma once
// SIGTERM, SIGINT and the end of the desktop session close the main window like its close
// button.

class QWidget;

namespace hangarnet {

void InstallCloseSignals(QWidget* main_window);

}  // namespace hangarnet
