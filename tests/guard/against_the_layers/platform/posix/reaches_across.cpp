// A plain POSIX adapter that reaches into the Qt adapters: the layer guard must refuse it.
#include "platform/qt/qt_timers.h"
