/*
 * Builds the pager as a top-level window with its object name and title, and keeps the lobby.
 */
#include "chat/form_pager.h"

#include "ui/lobby.h"

namespace hangarnet {

TFormPager::TFormPager(Lobby& lobby, QWidget* parent) : QWidget(parent, Qt::Window), lobby_(lobby) {
    setObjectName("FormPager");
    setWindowTitle("Pager");
}

}  // namespace hangarnet
