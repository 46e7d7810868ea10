# The four windows besides the main window (pager, room set-up, smiley picker, pilot statistics)
# and the message boxes, as Qt Widgets over the core. Included from ui/CMakeLists.txt.
if(NOT HANGARNET_GUI)
  return()
endif()

add_library(hangarnet_windows STATIC
  ${PROJECT_SOURCE_DIR}/chat/pager_window.cpp
  ${PROJECT_SOURCE_DIR}/chat/pager_window.h
  ${PROJECT_SOURCE_DIR}/chat/smile_window.cpp
  ${PROJECT_SOURCE_DIR}/chat/smile_window.h
  ${PROJECT_SOURCE_DIR}/game/form_run.cpp
  ${PROJECT_SOURCE_DIR}/game/form_run.h
  ${PROJECT_SOURCE_DIR}/stats/stat_window.cpp
  ${PROJECT_SOURCE_DIR}/stats/stat_window.h
  ${PROJECT_SOURCE_DIR}/ui/message_boxes.cpp
  ${PROJECT_SOURCE_DIR}/ui/message_boxes.h
)
set_target_properties(hangarnet_windows PROPERTIES AUTOMOC ON)
target_include_directories(hangarnet_windows PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(hangarnet_windows PUBLIC hangarnet_core hangarnet_platform_qt Qt6::Widgets)
# The Lobby has a slots() accessor: Qt's lower-case keyword macros would eat it. Code that uses
# these windows writes Q_SIGNALS, Q_SLOTS and Q_EMIT.
target_compile_definitions(hangarnet_windows PUBLIC QT_NO_KEYWORDS)
