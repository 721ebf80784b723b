# Compile options shared by every target of the project.
add_library(brennmar_options INTERFACE)
add_library(brennmar::options ALIAS brennmar_options)
target_compile_features(brennmar_options INTERFACE cxx_std_20)

add_library(brennmar_warnings INTERFACE)
target_compile_options(brennmar_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
if(BRENNMAR_WERROR)
  target_compile_options(brennmar_warnings INTERFACE -Werror)
endif()

# The level the ASan and TSan builds optimise at. -O1's inlining under the sanitizers costs half
# as much compile time again (twice as much for test code, full of the test framework's
# templates), and the test runs measured no quicker for it: each case's time goes to the kernel
# and the sanitizer runtime. The libFuzzer targets keep -O1, where it means more runs per second.
# Targets marked BRENNMAR_TEST_CODE (the test executables; their fixtures library keeps -Og)
# compile at -O0: two thirds of a sanitizer build's compile time is test code, a fifth quicker at
# -O0, and a test's time goes to the code under test.
set(_sanitizer_optimize $<IF:$<BOOL:$<TARGET_PROPERTY:BRENNMAR_TEST_CODE>>,-O0,-Og>)

if(BRENNMAR_SANITIZE)
  # Link flags must reach every executable that links the engine, so these travel with it.
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # The code under test (the libraries, the fixtures) is checked for undefined behaviour; the test
  # sources themselves for memory errors only: UBSan's checks in the test framework's macros and
  # templates more than doubled their compile (57 s a batch against 23), over half the build.
  # Their memory checks are calls instead of inline code: the same checks, an eighth less compile.
  set(_san_compile $<IF:$<BOOL:$<TARGET_PROPERTY:BRENNMAR_TEST_CODE>>,-fsanitize=address$<SEMICOLON>--param=asan-instrumentation-with-call-threshold=0,-fsanitize=address$<COMMA>undefined>
      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(brennmar_options INTERFACE ${_san_compile} ${_sanitizer_optimize} -g)
  target_link_options(brennmar_options INTERFACE ${_san})
endif()

if(BRENNMAR_TSAN)
  # ThreadSanitizer cannot share a process with AddressSanitizer.
  if(BRENNMAR_SANITIZE)
    message(FATAL_ERROR "BRENNMAR_TSAN and BRENNMAR_SANITIZE exclude each other")
  endif()
  set(_tsan -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(brennmar_options INTERFACE ${_tsan} ${_sanitizer_optimize} -g)
  target_link_options(brennmar_options INTERFACE ${_tsan})
endif()

if(BRENNMAR_FUZZ)
  # Coverage for libFuzzer in every library the targets link, with the same sanitizers as CI.
  set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(brennmar_options INTERFACE ${_fuzz} ${BRENNMAR_FUZZ_OPTIMIZE} -g)
  target_link_options(brennmar_options INTERFACE -fsanitize=address,undefined)
endif()

if(BRENNMAR_NO_PIE)
  # A sanitizer build's test executable applies millions of relative relocations at every start;
  # CI starts one process per test case.
  target_link_options(brennmar_options INTERFACE -no-pie)
endif()

# Sanitizer options and leak suppressions; add to the sources of every executable.
set(BRENNMAR_SANITIZER_DEFAULTS ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)

if(BRENNMAR_LINE_TABLES_ONLY)
  # After the -g of the build type and of the sanitizers: the last level given wins.
  target_compile_options(brennmar_options INTERFACE -g1)
endif()

# ccache caches compilations that use a precompiled header only when told that the header's
# macros and times may be ignored; its own hash of the header covers the rest.
if(BRENNMAR_PRECOMPILED_HEADERS)
  foreach(_lang C CXX)
    set(_launcher "${CMAKE_${_lang}_COMPILER_LAUNCHER}")
    list(LENGTH _launcher _length)
    if(_length EQUAL 1 AND _launcher MATCHES "(^|/)ccache$")
      set(_sloppiness pch_defines,time_macros,include_file_mtime,include_file_ctime)
      if(DEFINED ENV{CCACHE_SLOPPINESS})
        set(_sloppiness "$ENV{CCACHE_SLOPPINESS},${_sloppiness}")
      endif()
      set(CMAKE_${_lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${_sloppiness} ${_launcher})
    endif()
  endforeach()
endif()

# Whole builds (CI) compile each library's sources in batches: the headers they share are read
# once per batch instead of once per source. Off by default, where one edited file should
# rebuild alone.
# Batches are made so that no two sources of one batch declare the same file-local name (in an
# unnamed namespace or static at file scope); sources with using-directives share a batch only
# with sources naming the same namespaces, none of whose names they declare for themselves; a
# source with a macro of its own or a file-local name that is also a header's name is compiled
# alone, and so are the sources given after the target (relative to the calling folder).
function(brennmar_unity target)
  if(NOT BRENNMAR_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(_sources ${target} SOURCES)
  set(_cpp)
  foreach(source IN LISTS _sources)
    if(source MATCHES "\\.(c|cpp)$")
      get_filename_component(source ${source} ABSOLUTE)
      list(APPEND _cpp ${source})
    endif()
  endforeach()
  # A name added to a source can change the batches: sort again when any source changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_cpp} ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py)
  set(_alone)
  foreach(source IN LISTS ARGN)
    get_filename_component(source ${source} ABSOLUTE)
    list(APPEND _alone ${source})
  endforeach()
  # The server's headers matter to the server's own targets only.
  set(_server_root)
  if(target MATCHES "^(brennmar_)?server_")
    set(_server_root ";${PROJECT_SOURCE_DIR}/server")
  endif()
  set(_groups ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity_groups.cmake)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py ${_groups}
      ${BRENNMAR_UNITY_BATCH_SIZE} "${PROJECT_SOURCE_DIR}/engine;${PROJECT_SOURCE_DIR}/game;${PROJECT_SOURCE_DIR}/tests${_server_root}" "${_alone}" ${_cpp}
    RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "Sorting the sources of ${target} into batches failed")
  endif()
  include(${_groups})
endfunction()

# Precompiles the given headers for the C++ sources of a target, when that is switched on.
function(brennmar_precompile target)
  if(BRENNMAR_PRECOMPILED_HEADERS)
    set(_headers)
    foreach(h IN LISTS ARGN)
      list(APPEND _headers "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
    endforeach()
    target_precompile_headers(${target} PRIVATE ${_headers})
  endif()
endfunction()

# The test files of a glob that belong to BRENNMAR_TEST_SUITES (all of them when it is empty),
# with every file that defines no test (shared fixtures).
function(brennmar_select_test_sources out_var)
  if(BRENNMAR_TEST_SUITES STREQUAL "")
    set(${out_var} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(_selected)
  foreach(source IN LISTS ARGN)
    # A test added to a file changes the selection: read again when any test file changes.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(STRINGS ${source} _tests REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    if(NOT _tests)
      list(APPEND _selected ${source})
      continue()
    endif()
    foreach(line IN LISTS _tests)
      if(line MATCHES "^[A-Z_]+\\((${BRENNMAR_TEST_SUITES})[A-Za-z0-9_]*,")
        list(APPEND _selected ${source})
        break()
      endif()
    endforeach()
  endforeach()
  set(${out_var} ${_selected} PARENT_SCOPE)
endfunction()
