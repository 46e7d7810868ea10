# The core must never depend on Qt. Two guards:
#  1. configure time: no Qt library among the core's link libraries;
#  2. test time: a source that includes a Qt header, compiled exactly like a core file,
#     must fail to build (tests/guard/core_includes_qt.cpp, a WILL_FAIL test).
get_target_property(_core_libs hangarnet_core LINK_LIBRARIES)
foreach(_lib IN LISTS _core_libs)
  if(_lib MATCHES "Qt")
    message(FATAL_ERROR "hangarnet_core links ${_lib}; the core must stay free of Qt")
  endif()
endforeach()
