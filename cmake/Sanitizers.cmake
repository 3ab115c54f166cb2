# Sanitizer builds instrument our own code; the suppressions in tests/sanitizers name
# only frames of the uninstrumented system libraries (Qt, SDL, fontconfig, PulseAudio).
if(LUMACREST_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(LUMACREST_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT LUMACREST_SANITIZE STREQUAL "")
  message(FATAL_ERROR "LUMACREST_SANITIZE must be empty, address or thread")
endif()

# What the sanitizer runtimes are told in every test run.
set(_supp ${PROJECT_SOURCE_DIR}/tests/sanitizers)
if(LUMACREST_SANITIZE STREQUAL "address")
  set(LUMACREST_SANITIZER_ENV
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${_supp}/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
elseif(LUMACREST_SANITIZE STREQUAL "thread")
  set(LUMACREST_SANITIZER_ENV
      "TSAN_OPTIONS=suppressions=${_supp}/tsan.supp:halt_on_error=1:second_deadlock_stack=1")
else()
  set(LUMACREST_SANITIZER_ENV "")
endif()
