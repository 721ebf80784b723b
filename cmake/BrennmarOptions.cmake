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

if(BRENNMAR_SANITIZE)
  # Link flags must reach every executable that links the engine, so these travel with it.
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(brennmar_options INTERFACE ${_san} -O1 -g)
  target_link_options(brennmar_options INTERFACE ${_san})
endif()

if(BRENNMAR_TSAN)
  # ThreadSanitizer cannot share a process with AddressSanitizer.
  if(BRENNMAR_SANITIZE)
    message(FATAL_ERROR "BRENNMAR_TSAN and BRENNMAR_SANITIZE exclude each other")
  endif()
  set(_tsan -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(brennmar_options INTERFACE ${_tsan} -O1 -g)
  target_link_options(brennmar_options INTERFACE ${_tsan})
endif()

if(BRENNMAR_FUZZ)
  # Coverage for libFuzzer in every library the targets link, with the same sanitizers as CI.
  set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(brennmar_options INTERFACE ${_fuzz} -O1 -g)
  target_link_options(brennmar_options INTERFACE -fsanitize=address,undefined)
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
