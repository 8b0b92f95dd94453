# JUCE as Debian ships it, and the compile definitions every JUCE-using target needs here.
find_package(JUCE 7.0.5 EXACT CONFIG REQUIRED)

set(WOBBLETON_LV2_URI "https://tavlen.example/plugins/brenvik-wobbleton")

# JACK beside ALSA in the Standalone's device types: most Linux musicians run a JACK server (or
# PipeWire's JACK), which holds the sound card. The JACK device type is the Standalone's own
# (standalone/jack/), so the framework's is left out (JUCE_JACK=0). It needs only the header to
# build and opens libjack when the program runs, so a machine without JACK still runs the
# Standalone (ALSA only).
find_path(WOBBLETON_JACK_INCLUDE_DIR jack/jack.h)
if(NOT WOBBLETON_JACK_INCLUDE_DIR)
    message(FATAL_ERROR "jack/jack.h not found: install libjack-jackd2-dev (scripts/setup.sh does)")
endif()

set(WOBBLETON_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_JACK=0
    JucePlugin_LV2URI="${WOBBLETON_LV2_URI}"
    WOBBLETON_VERSION_STRING="${PROJECT_VERSION}")

# Our own warnings on our own sources; JUCE's sources warn too much for -Werror.
set(WOBBLETON_WARNINGS -Wall -Wextra -Wshadow -Wno-unused-parameter)

# A static library holding compiled JUCE modules, for targets that are not the plug-in
# (engine tests and benchmarks). The modules' settings are exported so that anything linking
# it can include the module headers without compiling the modules again.
function(wobbleton_add_juce_runtime target)
    add_library(${target} STATIC)
    target_link_libraries(${target}
        PRIVATE ${ARGN}
        PUBLIC juce::juce_recommended_config_flags)
    target_compile_definitions(${target} PUBLIC ${WOBBLETON_JUCE_DEFINITIONS})
    target_compile_definitions(${target} INTERFACE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
endfunction()

# Links a program (tests, host, benchmarks) against the plug-in's shared code, with the module
# settings the shared code was compiled with, as JUCE does for its own format wrappers.
function(wobbleton_link_shared_code target)
    target_link_libraries(${target} PRIVATE BrenvikWobbleton)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:BrenvikWobbleton,COMPILE_DEFINITIONS>)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:BrenvikWobbleton,INCLUDE_DIRECTORIES>)
endfunction()
