# fenra_library(<target> DEPS <targets...> [EXCLUDE <files...>] [QT])
# Globs every .cpp of the calling folder (not its sub-folders) into one static
# library, but the files named after EXCLUDE (which another library of the
# folder builds).
function(fenra_library target)
  cmake_parse_arguments(ARG "QT" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM _srcs ${CMAKE_CURRENT_SOURCE_DIR}/${_file})
  endforeach()
  if(NOT _srcs)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${_srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  # The headers every source reads are compiled once for the library; a
  # library of a few sources gains nothing from it.
  list(LENGTH _srcs _count)
  if(_count GREATER_EQUAL 4)
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/headers/LibraryHeaders.h)
  endif()
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# fenra_test(<folder> DEPS <targets...>)
# Globs tests/<folder>/*.cpp into one GoogleTest executable test_<folder>.
function(fenra_test folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  string(REPLACE "/" "_" _name ${folder})
  # Each test program keeps to temporary and runtime folders of its own, and
  # to the heap it took (KeptHeap.cpp).
  add_executable(test_${_name} ${_srcs} ${CMAKE_SOURCE_DIR}/tests/support/process/OwnFolders.cpp
                 ${CMAKE_SOURCE_DIR}/tests/support/process/KeptHeap.cpp)
  target_include_directories(test_${_name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_${_name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  # The test sources themselves are compiled with light optimisation: the code
  # they test keeps the build type's, and the tests build in far less time.
  target_compile_options(test_${_name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  # The tests' own folder, for data files next to the sources (__FILE__ may be
  # relative when the compiler launcher rewrites paths).
  target_compile_definitions(test_${_name} PRIVATE FENRA_TESTS_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  fenra_test_headers(test_${_name})
  gtest_discover_tests(test_${_name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# fenra_test_headers(<target>)
# Compiles the headers most test sources include (gtest, the standard library
# and, where the target sees it, the toolkit) once for the target rather than
# once for each source. A source that must not use them sets the source
# property SKIP_PRECOMPILE_HEADERS; -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
# turns them off.
function(fenra_test_headers target)
  target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/headers/TestHeaders.h)
endfunction()
