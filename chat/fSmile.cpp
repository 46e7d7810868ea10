/*
 * Builds the smiley picker as a tool window with its object name and title, and keeps the lobby it
 * was given.
 */
#include "chat/fSmile.h"

#include "ui/lobby.h"

namespace hangarnet {

TFormSmiles::TFormSmiles(Lobby& lobby, QWidget* parent) : QWidget(parent, Qt::Tool), lobby_(lobby) {
    setObjectName("FormSmiles");
    setWindowTitle("Smiles");
}

void TFormSmiles::ShowModal() {}

}  // namespace hangarnet
