# Build helpers shared by every folder.

# Warning flags for all of our own code, in one place.
add_library(plausa_warnings INTERFACE)
target_compile_options(plausa_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(PLAUSA_WERROR)
  target_compile_options(plausa_warnings INTERFACE -Werror)
endif()

# plausa_test(NAME foo_test SOURCES a_test.cpp ... [LIBS lib ...])
# One GoogleTest binary, registered with CTest test by test.
function(plausa_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} tavo_testing GTest::gtest
                        GTest::gtest_main Threads::Threads plausa_warnings)
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "PLAUSA_TEST_PLUGIN=$<TARGET_FILE:plausa>")
endfunction()

# plausa_tabellen(NAME x GENERATOREN data/a.py ...)
# Generated files committed beside the code (data units, documents): only the
# target regenerate-x-tables (part of regenerate-tables) rewrites them, and
# with tests on, the test x_tabellen_aktuell.a.py per generator fails when a
# committed file differs from what the generator would write (`a.py --check`).
# Every generated table of the tree is declared through this function.
function(plausa_tabellen)
  cmake_parse_arguments(ARG "" "NAME" "GENERATOREN" ${ARGN})
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    return()
  endif()
  set(befehle "")
  foreach(generator IN LISTS ARG_GENERATOREN)
    list(APPEND befehle COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/${generator})
    if(PLAUSA_BUILD_TESTS)
      get_filename_component(name "${generator}" NAME)
      add_test(NAME ${ARG_NAME}_tabellen_aktuell.${name}
               COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/${generator} --check)
    endif()
  endforeach()
  add_custom_target(regenerate-${ARG_NAME}-tables ${befehle}
                    COMMENT "Regenerating the ${ARG_NAME} tables" VERBATIM)
  if(NOT TARGET regenerate-tables)
    add_custom_target(regenerate-tables)
  endif()
  add_dependencies(regenerate-tables regenerate-${ARG_NAME}-tables)
endfunction()
