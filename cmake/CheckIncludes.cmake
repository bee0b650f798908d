# The layers' wall, read from the sources: every #include of every source
# folder is checked, and one that breaks the layers stops the build:
#
#   - a path that climbs with ".." (or is absolute): it would reach any
#     folder past the include folders a layer is given;
#   - a header of a folder above the includer's layer ("core/X.h" in
#     members/), which the include folders refuse as well, said here plainly;
#   - in db/, any Qt header but QtCore's: <QtWidgets/QWidget>, <QtGui/QImage>
#     and <QWidget> alike (Qt's root include folder, which comes with
#     QtCore, would otherwise reach the other modules).
#
# The top-level CMakeLists.txt runs it when it configures and again, through
# the target corvane_include_check, whenever a source changes. As a script:
#
#   cmake -DSOURCE_DIR=<tree> "-DQT_ABOVE_CORE_DIRS=<dir>|<dir>..." -P CheckIncludes.cmake
#
# where QT_ABOVE_CORE_DIRS are the include folders of the Qt modules db/
# may not use, for headers included by their bare names.

cmake_policy(VERSION 3.21)

# Each layer and the folders it may include from: its own and those below.
set(CORVANE_LAYER_SIGHT_db db)
set(CORVANE_LAYER_SIGHT_platform db platform)
set(CORVANE_LAYER_SIGHT_common db platform common)
set(CORVANE_LAYER_SIGHT_members db platform common members)
set(CORVANE_LAYER_SIGHT_events db platform common events)
set(CORVANE_LAYER_SIGHT_records db platform common records)
set(CORVANE_LAYER_SIGHT_core db platform common members events records core)
set(CORVANE_LAYER_SIGHT_app db platform common members events records core app)
set(CORVANE_LAYERS db platform common members events records core app)
# Folders outside the layers: only the rule against climbing holds there.
set(CORVANE_OTHER_SOURCE_FOLDERS tools bench tests)

# The problems of one include `included` (with its <> or "") in `file` of
# layer `layer` (empty for a folder outside the layers), appended to the
# list named `list_name`.
function(corvane_include_problems file layer included qt_above_core_dirs list_name)
  string(REGEX REPLACE "^.(.*).$" "\\1" path "${included}")
  set(found)
  if(path MATCHES "(^|[/\\\\])\\.\\.([/\\\\]|$)")
    list(APPEND found "climbs with \"..\"")
  elseif(path MATCHES "^([/\\\\]|[A-Za-z]:)")
    list(APPEND found "is an absolute path")
  endif()
  if(layer)
    string(REGEX REPLACE "[/\\\\].*" "" first "${path}")
    if(path MATCHES "[/\\\\]" AND first IN_LIST CORVANE_LAYERS AND NOT first IN_LIST CORVANE_LAYER_SIGHT_${layer})
      list(APPEND found "is a header of ${first}/, a layer above ${layer}/")
    endif()
    if(layer STREQUAL "db")
      if(path MATCHES "[/\\\\]")
        if(first MATCHES "^Qt[A-Za-z0-9]+$" AND NOT first STREQUAL "QtCore")
          list(APPEND found "is of ${first}: db/ uses QtCore alone")
        endif()
      else()
        foreach(dir IN LISTS qt_above_core_dirs)
          if(EXISTS "${dir}/${path}" AND NOT IS_DIRECTORY "${dir}/${path}")
            get_filename_component(module "${dir}" NAME)
            list(APPEND found "is of ${module}: db/ uses QtCore alone")
            break()
          endif()
        endforeach()
      endif()
    endif()
  endif()
  set(all ${${list_name}})
  foreach(problem IN LISTS found)
    list(APPEND all "${file}: #include ${included} ${problem}")
  endforeach()
  set(${list_name} "${all}" PARENT_SCOPE)
endfunction()

# Checks every source under `source_dir`; stops with the list of problems.
function(corvane_check_includes source_dir qt_above_core_dirs)
  set(all_problems)
  foreach(folder IN LISTS CORVANE_LAYERS CORVANE_OTHER_SOURCE_FOLDERS)
    set(layer)
    if(folder IN_LIST CORVANE_LAYERS)
      set(layer ${folder})
    endif()
    file(GLOB_RECURSE files RELATIVE "${source_dir}"
         "${source_dir}/${folder}/*.h" "${source_dir}/${folder}/*.hpp"
         "${source_dir}/${folder}/*.cpp" "${source_dir}/${folder}/*.cc")
    foreach(file IN LISTS files)
      file(STRINGS "${source_dir}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
      foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*(<[^>]*>|\"[^\"]*\")")
          corvane_include_problems("${file}" "${layer}" "${CMAKE_MATCH_1}" "${qt_above_core_dirs}" all_problems)
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(all_problems)
    list(JOIN all_problems "\n  " text)
    message(FATAL_ERROR "Includes that break the layers (db <- platform <- common <- members, events, "
                        "records <- core <- app):\n  ${text}\n")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckIncludes.cmake: SOURCE_DIR is not set")
  endif()
  string(REPLACE "|" ";" dirs "${QT_ABOVE_CORE_DIRS}")
  corvane_check_includes("${SOURCE_DIR}" "${dirs}")
endif()
