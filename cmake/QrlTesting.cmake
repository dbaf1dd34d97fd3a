# Test helpers: one ctest test per GoogleTest executable, each writing its
# results as XML so that the test script can count the cases, and labelled
# with its tier (host, win, e2e, hostile) so that a run can choose tiers.
set(QRL_TEST_RESULTS ${CMAKE_BINARY_DIR}/test-results)
set(QRL_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)
set(QRL_WINE_ENV ${CMAKE_SOURCE_DIR}/scripts/wine-env.sh)
# Windows tests run in parallel, each in a Wine environment of its own (a
# prefix, a display): ctest hands each test one slot of the "wine" resource,
# and wine-run.sh uses that slot's environment.
set(QRL_WINE_SLOTS 4 CACHE STRING "Wine environments the Windows tests run in at once")

# qrl_gtest(NAME SOURCES... [LIBS libs...] [TIMEOUT seconds] [LABELS labels...]
#           [SHARDS n])
# Host executables take the label host, Windows ones win, unless LABELS says.
# A program with SHARDS runs as n ctest tests NAME_1ofn ... NAME_nofn, each a
# share of its cases (GoogleTest's sharding), side by side (the Windows ones
# in their slots); each writes its own results NAME_kofn.xml.
function(qrl_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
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
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(NOT ARG_LABELS)
    if(QRL_WINDOWS)
      set(ARG_LABELS win)
    else()
      set(ARG_LABELS host)
    endif()
  endif()
  if(QRL_WINDOWS)
    # Under Wine the Unix root is drive Z:, and a path without a drive would be
    # taken as relative to the working folder.
    target_link_options(${name} PRIVATE -mconsole)
    # All in one folder, so that ../ide is the substitute IDE's and every
    # program of the build is found from there.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  set(tests)
  foreach(k RANGE 1 ${ARG_SHARDS})
    set(test ${name})
    if(ARG_SHARDS GREATER 1)
      set(test ${name}_${k}of${ARG_SHARDS})
    endif()
    if(QRL_WINDOWS)
      add_test(NAME ${test}
        COMMAND ${QRL_WINE_RUN} --build ${CMAKE_BINARY_DIR} --timeout ${ARG_TIMEOUT}
                -- $<TARGET_FILE:${name}> "--gtest_output=xml:Z:${QRL_TEST_RESULTS}/${test}.xml")
      qrl_wine_test_properties(${test} ${ARG_TIMEOUT})
    else()
      add_test(NAME ${test} COMMAND $<TARGET_FILE:${name}> "--gtest_output=xml:${QRL_TEST_RESULTS}/${test}.xml")
      set_tests_properties(${test} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    endif()
    if(ARG_SHARDS GREATER 1)
      math(EXPR index "${k} - 1")
      set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    endif()
    list(APPEND tests ${test})
  endforeach()
  set_tests_properties(${tests} PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# What every test under Wine needs: the environment fixture and one slot of it.
function(qrl_wine_test_properties name timeout)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED winenv RESOURCE_GROUPS "wine:1"
    TIMEOUT ${timeout} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# qrl_layer_tests(TIER LAYER [LIBS libs...] [TIMEOUT seconds] [SHARDS n]): the
# tests of src/LAYER in tests/TIER/LAYER (every .cpp and .rc, sub-folders
# included) as one executable TIER_LAYER_tests, linked to that layer alone
# (and LIBS).
function(qrl_layer_tests tier layer)
  cmake_parse_arguments(ARG "" "TIMEOUT;SHARDS" "LIBS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/tests/${tier}/${layer})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.rc)
  set(libs qrl_${layer} ${ARG_LIBS})
  if(QRL_WINDOWS)
    list(APPEND libs qrl_win_test_support)
  endif()
  set(extra)
  if(ARG_TIMEOUT)
    list(APPEND extra TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(ARG_SHARDS)
    list(APPEND extra SHARDS ${ARG_SHARDS})
  endif()
  qrl_gtest(${tier}_${layer}_tests SOURCES ${srcs} LIBS ${libs} ${extra})
endfunction()

# qrl_test_finds_programs(TARGET PROGRAM...): the programs of the build that
# a Windows test program starts, built before it, and where each lies seen
# from the test programs' folder (QRL_<PROGRAM>_FROM_TESTS).
function(qrl_test_finds_programs target)
  foreach(program ${ARGN})
    file(RELATIVE_PATH from_tests ${CMAKE_BINARY_DIR}/tests ${CMAKE_BINARY_DIR}/${program}.exe)
    string(REPLACE "/" "\\\\" from_tests "${from_tests}")
    string(TOUPPER ${program} upper)
    target_compile_definitions(${target} PRIVATE QRL_${upper}_FROM_TESTS=L"${from_tests}")
  endforeach()
  add_dependencies(${target} ${ARGN})
endfunction()

# A plain command test (shell scripts, end-to-end runs) under Wine.
function(qrl_wine_script_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "COMMAND;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  qrl_wine_test_properties(${name} ${ARG_TIMEOUT})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}"
    ENVIRONMENT "QRL_BUILD=${CMAKE_BINARY_DIR};QRL_SOURCE=${CMAKE_SOURCE_DIR}")
endfunction()

if(QRL_WINDOWS)
  # The slots ctest shares out, one test at a time in each.
  set(slots)
  math(EXPR last "${QRL_WINE_SLOTS} - 1")
  foreach(n RANGE ${last})
    list(APPEND slots "{ \"id\": \"${n}\", \"slots\": 1 }")
  endforeach()
  list(JOIN slots ", " slots)
  file(WRITE ${CMAKE_BINARY_DIR}/wine-slots.json
    "{ \"version\": { \"major\": 1, \"minor\": 0 }, \"local\": [ { \"wine\": [ ${slots} ] } ] }\n")
  add_test(NAME win_env_setup COMMAND ${QRL_WINE_ENV} start --keep-server ${CMAKE_BINARY_DIR} ${QRL_WINE_SLOTS})
  set_tests_properties(win_env_setup PROPERTIES FIXTURES_SETUP winenv TIMEOUT 300)
  add_test(NAME win_env_cleanup COMMAND ${QRL_WINE_ENV} stop ${CMAKE_BINARY_DIR} ${QRL_WINE_SLOTS})
  set_tests_properties(win_env_cleanup PROPERTIES FIXTURES_CLEANUP winenv TIMEOUT 60)
endif()
