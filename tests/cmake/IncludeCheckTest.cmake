# The include check (cmake/CheckIncludes.cmake) on small trees of its own:
# each case writes one source with one include into a fresh tree and runs
# the check on it, which must refuse it, naming the file, or let it pass.
#
#   cmake -DCHECK_SCRIPT=... -DWORK_DIR=... -DSOURCE_DIR=... "-DQT_ABOVE_CORE_DIRS=a|b" -P IncludeCheckTest.cmake

cmake_policy(VERSION 3.21)

# <refused|passes> <file in the tree> <the include line>
set(cases
  "refused|members/Climbing.cpp|#include \"../core/MDIBaseForm.h\""
  "refused|members/ClimbingAngle.cpp|#include <../core/MDIBaseForm.h>"
  "refused|members/ClimbingBackslash.cpp|#include \"..\\core\\MDIBaseForm.h\""
  "refused|tests/db/ClimbingTest.cpp|#include \"../../db/Sql.h\""
  "refused|app/Absolute.cpp|#include \"/work/core/MDIBaseForm.h\""
  "refused|members/Above.cpp|#include \"core/MDIBaseForm.h\""
  "refused|common/Above.h|#include \"members/DisplayMembers.h\""
  "refused|events/Beside.cpp|#include \"members/Statements.h\""
  "refused|db/Above.cpp|#include \"platform/Desktop.h\""
  "refused|db/Widgets.cpp|#include <QtWidgets/QWidget>"
  "refused|db/WidgetsModule.h|#include <QtWidgets>"
  "refused|db/Gui.cpp|#include <QtGui/QImage>"
  "refused|db/BareWidget.h|#include <QWidget>"
  "refused|db/BareGui.cpp|  #  include <QImage>"
  "refused|db/LowerCase.cpp|#include <qwidget.h>"
  "refused|db/Quoted.cpp|#include \"QtWidgets/QWidget\""
  "passes|db/Core.cpp|#include <QString>"
  "passes|db/CoreModule.cpp|#include <QtCore/QString>"
  "passes|db/Global.cpp|#include <QtGlobal>"
  "passes|db/Own.cpp|#include \"db/Sql.h\""
  "passes|db/Sqlite.cpp|#include <sqlite3.h>"
  "passes|platform/Widgets.cpp|#include <QtWidgets/QWidget>"
  "passes|common/Below.cpp|#include \"platform/Desktop.h\""
  "passes|core/Below.cpp|#include \"members/DisplayMembers.h\""
  "passes|tests/members/Test.cpp|#include \"core/MDIBaseForm.h\""
  "passes|members/Commented.cpp|// #include \"../core/MDIBaseForm.h\""
)

set(failures)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 expected)
  list(GET parts 1 file)
  list(GET parts 2 line)
  math(EXPR index "${index} + 1")
  set(tree ${WORK_DIR}/case${index})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "${line}\nint f();\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} "-DQT_ABOVE_CORE_DIRS=${QT_ABOVE_CORE_DIRS}" -P ${CHECK_SCRIPT}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "refused")
    if(result EQUAL 0)
      list(APPEND failures "${file}: ${line} was let through")
    elseif(NOT err MATCHES "${file}: #include")
      list(APPEND failures "${file}: ${line} was refused without naming the file:\n${err}")
    endif()
  elseif(NOT result EQUAL 0)
    list(APPEND failures "${file}: ${line} was refused:\n${err}")
  endif()
endforeach()

# And the program's own sources keep to the layers.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} "-DQT_ABOVE_CORE_DIRS=${QT_ABOVE_CORE_DIRS}" -P ${CHECK_SCRIPT}
  RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  list(APPEND failures "the program's sources were refused:\n${err}")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${index} includes checked")
