// A core file that reaches up into the front end: the layer guard must refuse it.
#include "qt/main_window.h"
