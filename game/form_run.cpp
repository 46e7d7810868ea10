/*
 * The room set-up window; ShowModal only calls the lobby's RoomFormClose and returns.
 */
#include "game/form_run.h"

#include "ui/lobby.h"

namespace hangarnet {

TFormRun::TFormRun(Lobby& lobby, QWidget* parent) : QWidget(parent, Qt::Window), lobby_(lobby) {
    setObjectName("FormRun");
    setWindowTitle("Room");
}

void TFormRun::ShowModal() {
    lobby_.RoomFormClose();
}

}  // namespace hangarnet
