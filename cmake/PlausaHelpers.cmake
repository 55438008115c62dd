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
