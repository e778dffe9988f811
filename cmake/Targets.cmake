# Helpers shared by the target definitions.
#
# Sources are gathered by folder (CONFIGURE_DEPENDS), so adding a file to a folder needs no edit here.

include(GoogleTest OPTIONAL)

# tdg_sources(<out-var> <dir>...): every .cpp below the given folders, sorted.
function(tdg_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  list(SORT all)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Options every JVM-booting test binary needs under AddressSanitizer: HotSpot uses SIGSEGV on purpose
# and keeps memory the leak checker would report.
set(TDG_JVM_ASAN_OPTIONS "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")

# tdg_test_binary(<name> DIRS <dir>... LIBS <lib>... [JVM] [TSAN_SUITES <suite>...])
# One GoogleTest executable over the .cpp files below DIRS; each test runs in its own process.
# The tests of the TSAN_SUITES also carry the CTest label "tsan": `make test-tsan` runs them in the
# ThreadSanitizer build, and the target tdg_tsan_tests builds the binaries that have any.
function(tdg_test_binary name)
  cmake_parse_arguments(T "JVM" "" "DIRS;LIBS;TSAN_SUITES" ${ARGN})
  tdg_sources(srcs ${T_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE tdg_testkit ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TDG_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TDG_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    TDG_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
  set(env "TDG_TEST_BINARY=${name}")
  if(T_JVM)
    list(APPEND env ${TDG_JVM_ASAN_OPTIONS})
    if(TARGET tdg_jvm_host)
      target_link_libraries(${name} PRIVATE tdg_jvm_host)
    endif()
  endif()
  # gtest_discover_tests hands PROPERTIES through three list expansions before set_tests_properties
  # sees them (CMake 3.25); without this escape a two-entry ENVIRONMENT is split and its second entry
  # (the JVM ASAN options) and the TIMEOUT after it are lost.
  string(REPLACE ";" [=[\\\\\\\;]=] env "${env}")
  set(rest)
  if(T_TSAN_SUITES)
    # Two discoveries over disjoint filters, so every test is listed once, with or without the label.
    list(TRANSFORM T_TSAN_SUITES APPEND ".*" OUTPUT_VARIABLE patterns)
    list(JOIN patterns ":" filter)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${filter}"
      PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120 LABELS tsan)
    set(rest TEST_FILTER "-${filter}")
    if(NOT TARGET tdg_tsan_tests)
      add_custom_target(tdg_tsan_tests)
    endif()
    add_dependencies(tdg_tsan_tests ${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    ${rest}
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()
