/*
 * Creates an empty top-level window named FormStat, titled Stat, holding the given lobby.
 */
#include "stats/fStat.h"

#include "ui/lobby.h"

namespace hangarnet {

TFormStat::TFormStat(Lobby& lobby, QWidget* parent) : QWidget(parent, Qt::Window), lobby_(lobby) {
    setObjectName("FormStat");
    setWindowTitle("Stat");
}

}  // namespace hangarnet
