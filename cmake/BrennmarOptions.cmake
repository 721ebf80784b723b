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
