# Fails when an include runs against the layers: core/ includes nothing from qt/ or platform/,
# platform/ nothing from qt/, and platform/posix/ nothing from platform/qt/.
#   cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not set")
endif()

# folder=prefixes it must not include from (a regular expression)
set(_rules
  "core=qt/|platform/"
  "platform=qt/"
  "platform/posix=platform/qt/")

set(_violations "")
foreach(_rule IN LISTS _rules)
  string(REPLACE "=" ";" _parts "${_rule}")
  list(GET _parts 0 _layer)
  list(GET _parts 1 _forbidden)
  file(GLOB_RECURSE _files "${ROOT}/${_layer}/*.h" "${ROOT}/${_layer}/*.cpp")
  foreach(_file IN LISTS _files)
    file(STRINGS "${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(_line IN LISTS _lines)
      if(_line MATCHES "include[ \t]*[\"<](${_forbidden})")
        file(RELATIVE_PATH _shown "${ROOT}" "${_file}")
        string(STRIP "${_line}" _line)
        list(APPEND _violations "${_shown}: ${_line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_violations)
  list(JOIN _violations "\n  " _text)
  message(FATAL_ERROR "Includes against the layers:\n  ${_text}")
endif()
message(STATUS "Layers: every include runs one way")
