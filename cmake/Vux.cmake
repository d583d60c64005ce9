# Shared build helpers for the component plug-ins and the tests.

# vux_add_component(NAME SOURCES... [LINKS libs...])
# A component library: a MODULE that exports exactly Make_Instance, Version
# and Facility_Code. Everything else is hidden so two plug-ins never see each
# other's symbols (the version script also catches what moc and Qt inlines
# would otherwise export).
function(vux_add_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN"
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/component.map)
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/component.map
    ${VUX_NO_UNDEFINED})
  target_link_libraries(${name} PRIVATE vux_component vux_foundation ${ARG_LINKS})
endfunction()

# vux_add_test(NAME SOURCES... [LINKS libs...] [DEPENDS targets...] [TIMEOUT seconds])
# A GoogleTest program registered with CTest, one CTest test per test case. Tests find
# plug-ins through VUX_BIN_DIR and the CPU test programs through VUX_CPU_TESTS. Every test
# case is stopped after 120 seconds (TIMEOUT gives more, for the CPU exercisers only): a hang
# fails one test instead of stalling the run.
function(vux_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS;DEPENDS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VUX_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    VUX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VUX_DEFAULT_CPU_TESTS="${PROJECT_SOURCE_DIR}/../shared/cpu_tests")
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# Adds every immediate subfolder of the current source folder that has a
# CMakeLists.txt, in name order.
macro(vux_add_subfolders)
  file(GLOB _vux_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _vux_children)
  foreach(_vux_child IN LISTS _vux_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_vux_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_vux_child}/CMakeLists.txt)
      add_subdirectory(${_vux_child})
    endif()
  endforeach()
endmacro()
