# One JUCE configuration for every target that compiles JUCE code: the defines
# change class layouts, so they must agree across libraries and plug-ins.
juce_set_vst2_sdk_path (/usr/include)   # the free FST header; JUCE only needs the path to exist

add_library (orvo_juce_config INTERFACE)
target_compile_definitions (orvo_juce_config INTERFACE
    JUCE_WEB_BROWSER=0 JUCE_USE_CURL=0 JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0 JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=0 FST_DONT_DEPRECATE_UNKNOWN=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1 JUCE_JACK=1
    JUCE_PLUGINHOST_VST=1 JUCE_PLUGINHOST_LADSPA=0)
# Hosting VST3 and LV2 is for the tools and the format tests; the sanitizer builds
# test through VST2 only and leave both SDKs' hosting code out.
if (ORVO_SANITIZER)
    target_compile_definitions (orvo_juce_config INTERFACE JUCE_PLUGINHOST_VST3=0 JUCE_PLUGINHOST_LV2=0)
else()
    target_compile_definitions (orvo_juce_config INTERFACE JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_LV2=1)
endif()
target_compile_options (orvo_juce_config INTERFACE
    $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer> -Wno-cpp)
# FST through the shim: full struct layouts and the real numbers of the opcodes
# and pin flags that FST leaves unnumbered. Plug-ins and hosts see the same header.
target_include_directories (orvo_juce_config BEFORE INTERFACE ${PROJECT_SOURCE_DIR}/fstshim)
target_link_libraries (orvo_juce_config INTERFACE juce::juce_recommended_config_flags)

# The JUCE modules, compiled once per build configuration, for the plug-ins, the
# tools, the tests and the benchmarks alike. A plug-in links only the module
# objects it uses: the static library leaves the others out.
add_library (orvo_juce STATIC)
target_link_libraries (orvo_juce
    PRIVATE juce::juce_audio_utils juce::juce_audio_formats juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    PUBLIC orvo_juce_config)
# The host reads FLAC through the system library; the plug-ins read no audio files.
target_compile_definitions (orvo_juce PRIVATE JUCE_USE_FLAC=1 JUCE_INCLUDE_FLAC_CODE=0)
find_library (FLAC_LIBRARY FLAC REQUIRED)
target_link_libraries (orvo_juce PRIVATE ${FLAC_LIBRARY})
target_include_directories (orvo_juce INTERFACE $<TARGET_PROPERTY:orvo_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions (orvo_juce INTERFACE $<TARGET_PROPERTY:orvo_juce,COMPILE_DEFINITIONS>)

# Same headers and defines without the objects, for the shared static libraries
# that end up both in the plug-ins and in the tests.
add_library (orvo_juce_headers INTERFACE)
target_include_directories (orvo_juce_headers INTERFACE
    $<TARGET_PROPERTY:juce::juce_audio_processors,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:juce::juce_gui_extra,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions (orvo_juce_headers INTERFACE
    $<TARGET_PROPERTY:juce::juce_audio_processors,INTERFACE_COMPILE_DEFINITIONS>
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)
target_link_libraries (orvo_juce_headers INTERFACE orvo_juce_config)

# One product in every format: VST2, VST3, LV2 and a standalone application, each
# a thin JUCE wrapper around the product's core; the modules come from orvo_juce.
#
#   orvo_add_plugin (<target> PRODUCT <name> VST2_NAME <name> CODE <4 chars>
#                    CORE <library> ENTRY <source> LV2URI <uri>)
#
# VST2 keeps the identity its hosts have always seen ("Tirsal ORVO-Q3" by
# "Tirsal, Inc."); the newer formats show the product name and the maker. The codes
# give the VST2 id and the VST3 class ids, the URI names the LV2 plug-in, its
# parameters and presets: none of them may ever change, or saved sessions break.
function (orvo_add_plugin target)
    cmake_parse_arguments (ARG "" "PRODUCT;VST2_NAME;CODE;CORE;ENTRY;LV2URI" "" ${ARGN})

    juce_add_plugin (${target}
        PLUGIN_NAME "${ARG_PRODUCT}"
        PRODUCT_NAME "${ARG_PRODUCT}"
        DESCRIPTION "${ARG_VST2_NAME}"
        COMPANY_NAME "Tirsal"
        COMPANY_WEBSITE "https://www.tirsal.com"
        COMPANY_EMAIL "support@tirsal.com"
        VERSION ${PROJECT_VERSION}
        PLUGIN_MANUFACTURER_CODE Tirs
        PLUGIN_CODE ${ARG_CODE}
        FORMATS VST VST3 LV2 Standalone
        VST2_CATEGORY kPlugCategEffect
        VST3_CATEGORIES Fx EQ
        LV2URI "${ARG_LV2URI}"
        IS_SYNTH FALSE NEEDS_MIDI_INPUT FALSE NEEDS_MIDI_OUTPUT FALSE IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE)
    target_sources (${target} PRIVATE ${ARG_ENTRY})
    target_link_libraries (${target} PRIVATE ${ARG_CORE} PUBLIC orvo_juce_headers orvo_juce)

    # Hosts see 115 as both the vendor version and the effect version of 1.1.5.
    foreach (property COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
        get_target_property (defs ${target} ${property})
        list (TRANSFORM defs REPLACE "^JucePlugin_VersionCode=.*" "JucePlugin_VersionCode=115")
        set_target_properties (${target} PROPERTIES ${property} "${defs}")
    endforeach()
    target_compile_definitions (${target} PUBLIC
        JucePlugin_VSTChunkStructureVersion=115 JUCE_VST_RETURN_HEX_VERSION_NUMBER_DIRECTLY=1
        JucePlugin_LV2URI="${ARG_LV2URI}")   # before Debian's fallback to the plug-in name

    # VST2 keeps the names its hosts have always seen, and an LV2 maker's address
    # must be a mailto: link, or hosts show it as a file in the bundle. The wrapper
    # sources of those formats read JUCE's names through a header that restates them.
    target_compile_definitions (${target}_VST PRIVATE ORVO_VST2_NAME="${ARG_VST2_NAME}")
    target_compile_options (${target}_VST PRIVATE -include ${PROJECT_SOURCE_DIR}/cmake/vst2-identity.h)
    target_compile_options (${target}_LV2 PRIVATE -include ${PROJECT_SOURCE_DIR}/cmake/lv2-identity.h)

    # VST2 stays where it always was; the other formats go to build/plugins/<format>.
    set_target_properties (${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/plugins RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/plugins)
    set_target_properties (${target}_VST PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/vst)
    set_target_properties (${target}_LV2 PROPERTIES PREFIX "")

    # Each binary exports its format's entry points and nothing else, so that two
    # products in one host never interpose each other's symbols.
    foreach (format VST VST3 LV2)
        string (TOLOWER ${format} name)
        target_link_options (${target}_${format} PRIVATE
            -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/${name}-exports.map)
        if (ORVO_SANITIZER)
            target_link_options (${target}_${format} PRIVATE -Wl,-z,undefs)   # sanitizer runtimes live in the host
        endif()
    endforeach()

    # The LV2 description is written by JUCE's helper from the built binary; it
    # then gets the equalizer class and program labels that sort in program order.
    add_custom_command (TARGET ${target}_LV2 POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DBUNDLE=$<TARGET_FILE_DIR:${target}_LV2>
                -P ${PROJECT_SOURCE_DIR}/cmake/FinishLv2Bundle.cmake
        VERBATIM)

    # The standalone application: our own entry point answers --help and
    # --version and checks the display before JUCE opens a window.
    target_sources (${target}_Standalone PRIVATE ${PROJECT_SOURCE_DIR}/framework/standalone/StandaloneApp.cpp)
    target_compile_definitions (${target}_Standalone PRIVATE
        JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1 JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1)
    find_package (X11 REQUIRED)
    target_link_libraries (${target}_Standalone PRIVATE ${X11_X11_LIB})
endfunction()

# Embeds a file that the target `producer` generates, through JUCE's binary data
# tool: NAMESPACE::getNamedResource and friends, declared in NAMESPACE.h. Unlike
# juce_add_binary_data it is made again whenever the file changes, and the file
# need not exist when CMake configures. Call it from another folder than the one
# that generates the file, so that the generating rule belongs to `producer` alone.
function (orvo_add_generated_binary_data target namespace file producer)
    set (folder ${CMAKE_CURRENT_BINARY_DIR}/${target})
    file (MAKE_DIRECTORY ${folder})
    if (NOT EXISTS ${folder}/input_file_list)
        file (WRITE ${folder}/input_file_list "${file}\n")
    endif()
    add_custom_command (OUTPUT ${folder}/${namespace}.h ${folder}/BinaryData1.cpp
        COMMAND juce::juceaide binarydata ${namespace} ${namespace}.h ${folder} ${folder}/input_file_list
        DEPENDS ${file} ${folder}/input_file_list
        VERBATIM)
    add_library (${target} STATIC ${folder}/BinaryData1.cpp)
    add_dependencies (${target} ${producer})
    target_include_directories (${target} INTERFACE ${folder})
    set_target_properties (${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
