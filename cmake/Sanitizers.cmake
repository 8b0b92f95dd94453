# Sanitized builds: AddressSanitizer and UndefinedBehaviorSanitizer, and the libFuzzer targets in
# fuzz/. They live in a build directory of their own, configured with clang (scripts/run-tests.sh:
# CC=clang CXX=clang++, build-sanitizers/). Everything is instrumented, the framework's modules
# included: the state readers hand documents from outside straight to the framework's parsers.
option(WOBBLETON_SANITIZERS "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(WOBBLETON_BUILD_FUZZERS "Build the libFuzzer targets in fuzz/ (clang only)" OFF)
# ThreadSanitizer, in a build directory of its own (scripts/run-tests.sh: build-tsan/): the
# processor meets the host's audio, message and worker threads. Only executables are built there:
# the plug-in bundles do not link against its runtime.
option(WOBBLETON_THREAD_SANITIZER "Build everything with ThreadSanitizer (clang)" OFF)

# The fuzzers instrument the shared code for coverage; the sanitizers' runtimes serve that
# instrumentation in every other program linking it.
if(WOBBLETON_BUILD_FUZZERS AND NOT (WOBBLETON_SANITIZERS AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    message(FATAL_ERROR "WOBBLETON_BUILD_FUZZERS needs clang and WOBBLETON_SANITIZERS=ON: "
                        "configure with CC=clang CXX=clang++ -DWOBBLETON_SANITIZERS=ON")
endif()

if(WOBBLETON_SANITIZERS)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(WOBBLETON_THREAD_SANITIZER)
    if(WOBBLETON_SANITIZERS)
        message(FATAL_ERROR "ThreadSanitizer and AddressSanitizer need build directories of their own")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=thread)
endif()
