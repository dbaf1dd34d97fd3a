# Test helpers: one ctest test per GoogleTest executable, each writing its
# results as XML so that the test script can count the cases.
set(QRL_TEST_RESULTS ${CMAKE_BINARY_DIR}/test-results)
set(QRL_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)
set(QRL_WINE_ENV ${CMAKE_SOURCE_DIR}/scripts/wine-env.sh)

# qrl_gtest(NAME SOURCES... [LIBS libs...] [TIMEOUT seconds])
function(qrl_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(QRL_WINDOWS)
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/win_gtest_main.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest)
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest_main gtest)
  endif()
  set(xml "--gtest_output=xml:${QRL_TEST_RESULTS}/${name}.xml")
  if(QRL_WINDOWS)
    # Under Wine the Unix root is drive Z:, and a path without a drive would be
    # taken as relative to the working folder.
    set(xml "--gtest_output=xml:Z:${QRL_TEST_RESULTS}/${name}.xml")
    target_link_options(${name} PRIVATE -mconsole)
    add_test(NAME ${name}
      COMMAND ${QRL_WINE_RUN} --build ${CMAKE_BINARY_DIR} --timeout ${ARG_TIMEOUT}
              -- $<TARGET_FILE:${name}> ${xml})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED winenv
      TIMEOUT ${ARG_TIMEOUT} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  else()
    add_test(NAME ${name} COMMAND $<TARGET_FILE:${name}> ${xml})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
endfunction()

# A plain command test (shell scripts, end-to-end runs) under the Wine fixture.
function(qrl_wine_script_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "COMMAND" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED winenv
    TIMEOUT ${ARG_TIMEOUT} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    ENVIRONMENT "QRL_BUILD=${CMAKE_BINARY_DIR};QRL_SOURCE=${CMAKE_SOURCE_DIR}")
endfunction()

if(QRL_WINDOWS)
  add_test(NAME win_env_setup COMMAND ${QRL_WINE_ENV} start ${CMAKE_BINARY_DIR})
  set_tests_properties(win_env_setup PROPERTIES FIXTURES_SETUP winenv TIMEOUT 300)
  add_test(NAME win_env_cleanup COMMAND ${QRL_WINE_ENV} stop ${CMAKE_BINARY_DIR})
  set_tests_properties(win_env_cleanup PROPERTIES FIXTURES_CLEANUP winenv TIMEOUT 60)
endif()

# qrl_layer(NAME DIR DEPS...): a static library of every .cpp under DIR (an
# interface library while the folder is still empty).
function(qrl_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX ".*/main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
