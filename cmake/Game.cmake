# The game library, libtdgame_core.so, from the subsystem folders, and the host executable tdgame.
set(TDG_GAME_DIRS core framework widgets player units board battle app map shops services devtools)
tdg_sources(TDG_GAME_SOURCES ${TDG_GAME_DIRS})

# The makers' test devices, kept out of the repository: configure with
# -DGAME_TEST_DEVICE_IDS="0123456789abcdef;..." (16 lower-case hexadecimal digits each).
set(GAME_TEST_DEVICE_IDS "" CACHE STRING "Identifiers of the developers' test devices (a ;-list)")
foreach(_tdg_id IN LISTS GAME_TEST_DEVICE_IDS)
  if(NOT _tdg_id MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
    message(FATAL_ERROR "GAME_TEST_DEVICE_IDS: \"${_tdg_id}\" is not 16 lower-case hexadecimal digits")
  endif()
endforeach()
list(JOIN GAME_TEST_DEVICE_IDS "," _tdg_test_device_ids)
set_source_files_properties(${CMAKE_SOURCE_DIR}/core/DebugIDs.cpp PROPERTIES
  COMPILE_DEFINITIONS "TDG_TEST_DEVICE_IDS=\"${_tdg_test_device_ids}\"")

if(TDG_GAME_SOURCES)
  add_library(tdgame_core SHARED ${TDG_GAME_SOURCES})
  target_include_directories(tdgame_core PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(tdgame_core PUBLIC tdg_engine pugixml::pugixml PkgConfig::JSONCPP)
  target_compile_definitions(tdgame_core PUBLIC TDG_HAVE_JNI=${TDG_HAVE_JNI})
  if(TDG_HAVE_JNI)
    target_include_directories(tdgame_core PUBLIC ${JNI_INCLUDE_DIRS})
  endif()

  tdg_sources(TDG_HOST_MAIN_SOURCES host)
  if(TDG_HOST_MAIN_SOURCES)
    add_executable(tdgame ${TDG_HOST_MAIN_SOURCES})
    target_link_libraries(tdgame PRIVATE tdg_host tdgame_core tdg_engine)
  endif()
endif()
