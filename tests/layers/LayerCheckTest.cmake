# The layer check (cmake/CheckLayers.cmake) on the program's own sources and
# on small planted trees: each case a folder of files, and whether the check
# must refuse it, naming the file and the include.
#   cmake -DTAMREL_SOURCE_DIR=<checkout> -DWORK=<scratch folder> -P LayerCheckTest.cmake
cmake_minimum_required(VERSION 3.25)

set(checker ${TAMREL_SOURCE_DIR}/cmake/CheckLayers.cmake)
set(failures 0)

function(expect name src should_fail expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DTAMREL_SRC=${src} -P ${checker}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(ok TRUE)
  if(should_fail AND rc EQUAL 0)
    set(ok FALSE)
  elseif(NOT should_fail AND NOT rc EQUAL 0)
    set(ok FALSE)
  endif()
  foreach(text ${expected})
    string(FIND "${err}" "${text}" at)
    if(at EQUAL -1)
      set(ok FALSE)
    endif()
  endforeach()
  if(ok)
    message(STATUS "PASS ${name}")
  else()
    message(STATUS "FAIL ${name} (exit ${rc}):\n${err}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

# A tree of files: pairs of path and text.
function(plant name)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  set(args ${ARGN})
  list(LENGTH args n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET args ${i} path)
    list(GET args ${j} text)
    file(WRITE ${root}/${path} "${text}\n")
  endforeach()
endfunction()

set(base
  core/Clock.h "#pragma once"
  db/ShopDb.h "#include \"core/Clock.h\""
  io/Cini.h "#include \"db/ShopDb.h\""
  ui/ShopWindow.h "#include \"io/Cini.h\""
  controls/GlossButton.h "#include \"ui/ShopWindow.h\""
  counter/Checkout.cpp "#include \"controls/GlossButton.h\"\n#include \"members/MemberRecords.h\""
  members/MemberRecords.h "#include \"counter/Checkout.h\""
  desk/DayMembers.cpp "#include \"counter/Checkout.h\""
  app/Startup.h "#include \"desk/DayMembers.h\"\n#include \"counter/Checkout.h\""
  main.cpp "#include \"app/Startup.h\"")

plant(clean ${base} core/Zip.cpp "#include <minizip/unzip.h>\n#include <QString>")
expect("every include downward or beside" ${WORK}/clean FALSE "")

plant(core_app ${base} core/Money.cpp "#include \"core/Clock.h\"\n#include \"app/Startup.h\"")
expect("core includes app" ${WORK}/core_app TRUE "src/core/Money.cpp includes app/Startup.h")

plant(counter_app ${base} counter/Frm_user_bk.h "  #  include <app/HotKeyMod.h>")
expect("a subsystem includes app" ${WORK}/counter_app TRUE "src/counter/Frm_user_bk.h includes app/HotKeyMod.h")

plant(db_io ${base} db/DbSettings.cpp "#include \"io/ShopFolder.h\"")
expect("db includes io" ${WORK}/db_io TRUE "src/db/DbSettings.cpp includes io/ShopFolder.h")

plant(ui_counter ${base} ui/Presenters.cpp "#include \"counter/Checkout.h\"")
expect("ui includes a subsystem" ${WORK}/ui_counter TRUE "src/ui/Presenters.cpp includes counter/Checkout.h")

plant(counter_desk ${base} counter/Frm_user_bk.cpp "#include \"desk/DayMembers.h\"")
expect("counter includes desk" ${WORK}/counter_desk TRUE "src/counter/Frm_user_bk.cpp includes desk/DayMembers.h")

plant(two ${base} core/A.cpp "#include \"ui/ShopWindow.h\"" io/B.cpp "#include \"members/MemberRecords.h\"")
expect("every offence named" ${WORK}/two TRUE "src/core/A.cpp includes ui/ShopWindow.h;src/io/B.cpp includes members/MemberRecords.h")

expect("the program's sources" ${TAMREL_SOURCE_DIR}/src FALSE "")

file(REMOVE_RECURSE ${WORK})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer check case(s) failed")
endif()
