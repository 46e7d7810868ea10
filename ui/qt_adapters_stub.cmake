# TEMPORARY: stand-in adapters so that the program links and runs before the real Qt adapters
# are merged. The real platform/CMakeLists.txt defines hangarnet_platform_qt; then this file and
# platform/qt_adapters_stub.cpp are dropped.
if(HANGARNET_GUI AND NOT TARGET hangarnet_platform_qt)
  add_library(hangarnet_platform_qt STATIC
    ${PROJECT_SOURCE_DIR}/platform/qt_adapters.h
    ${PROJECT_SOURCE_DIR}/platform/qt_adapters_stub.cpp)
  set_target_properties(hangarnet_platform_qt PROPERTIES AUTOMOC ON)
  target_compile_definitions(hangarnet_platform_qt PUBLIC QT_NO_KEYWORDS)
  target_link_libraries(hangarnet_platform_qt PUBLIC hangarnet_core hangarnet_platform_posix
                        Qt6::Widgets Qt6::Network)
endif()
