# Fails naming each test of the build tree that CTest would run without a timeout of its own,
# as CTest lists the tests' properties itself (discovered tests included).
#
#   cmake -DCTEST=ctest -DBUILD_TREE=build -P every_test_has_a_timeout.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND ${CTEST} --test-dir ${BUILD_TREE} --show-only=json-v1
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest --show-only=json-v1 failed (${status}): ${errors}")
endif()

# The tests alone: string(JSON) parses all of its input on every call.
string(JSON tests ERROR_VARIABLE problem GET "${listing}" tests)
if(problem)
    message(FATAL_ERROR "ctest's listing has no tests: ${problem}")
endif()
string(JSON count LENGTH "${tests}")
if(count EQUAL 0)
    message(FATAL_ERROR "ctest lists no tests in ${BUILD_TREE}")
endif()

set(without "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON test GET "${tests}" ${index})
    string(JSON name GET "${test}" name)
    set(timeout "")
    string(JSON properties ERROR_VARIABLE problem LENGTH "${test}" properties)
    if(NOT problem AND properties GREATER 0)
        math(EXPR lastProperty "${properties} - 1")
        foreach(property RANGE ${lastProperty})
            string(JSON key GET "${test}" properties ${property} name)
            if(key STREQUAL "TIMEOUT")
                string(JSON timeout GET "${test}" properties ${property} value)
            endif()
        endforeach()
    endif()
    # A TIMEOUT of 0 means none at all.
    if(timeout STREQUAL "" OR timeout LESS_EQUAL 0)
        list(APPEND without "${name}")
    endif()
endforeach()

list(LENGTH without missing)
if(missing GREATER 0)
    list(JOIN without "\n  " names)
    message(FATAL_ERROR "${missing} of ${count} tests have no TIMEOUT:\n  ${names}")
endif()
message(STATUS "all ${count} tests have a TIMEOUT")
