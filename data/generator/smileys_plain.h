#pragma once

#include <QSize>

#include "encoders.h"

// The plain faces, drawn for any small size: 15 x 15 in the chat and picker, 16 x 15 on the
// quick buttons.
namespace art::plain {

Anim smile(QSize s);
Anim wink(QSize s);
Anim biggrin(QSize s);
Anim tongue(QSize s);
Anim rolleyes(QSize s);
Anim frown(QSize s);
Anim mad(QSize s);

}  // namespace art::plain
