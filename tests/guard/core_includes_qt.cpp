// Compiled with the core's settings by a test that expects the build to fail: the core has
// no Qt on its include path, so this include must not resolve.
#include <QString>

int core_guard_never_built() {
    return QString().size();
}
