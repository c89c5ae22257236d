cmake_minimum_required(VERSION 3.25)
# cmake -DTAMREL_SRC=<src folder> -P cmake/CheckLayers.cmake: fails when a
# file of a lower layer includes a header of a higher one (TamrelLayers.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/TamrelLayers.cmake)
if(NOT TAMREL_SRC)
  message(FATAL_ERROR "TAMREL_SRC names no source folder")
endif()
tamrel_check_layers(${TAMREL_SRC})
