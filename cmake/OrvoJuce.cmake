# One JUCE configuration for every target that compiles JUCE code: the defines
# change class layouts, so they must agree across libraries and plug-ins.
juce_set_vst2_sdk_path (/usr/include)   # the free FST header; JUCE only needs the path to exist

add_library (orvo_juce_config INTERFACE)
target_compile_definitions (orvo_juce_config INTERFACE
    JUCE_WEB_BROWSER=0 JUCE_USE_CURL=0 JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0 JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=0 FST_DONT_DEPRECATE_UNKNOWN=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_PLUGINHOST_VST=1 JUCE_PLUGINHOST_VST3=0 JUCE_PLUGINHOST_LV2=0 JUCE_PLUGINHOST_LADSPA=0)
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

# A VST2 plug-in of this project: the JUCE wrapper around one product core. The
# plug-in target compiles only JUCE's plug-in client; the modules come from orvo_juce.
function (orvo_add_plugin target productName pluginName code core entrySource)
    juce_add_plugin (${target}
        PLUGIN_NAME "${pluginName}"
        PRODUCT_NAME "${productName}"
        DESCRIPTION "${pluginName}"
        COMPANY_NAME "Tirsal, Inc."
        VERSION ${PROJECT_VERSION}
        PLUGIN_MANUFACTURER_CODE Tirs
        PLUGIN_CODE ${code}
        FORMATS VST
        VST2_CATEGORY kPlugCategEffect
        IS_SYNTH FALSE NEEDS_MIDI_INPUT FALSE NEEDS_MIDI_OUTPUT FALSE IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE)
    target_sources (${target} PRIVATE ${entrySource})
    target_link_libraries (${target} PRIVATE ${core} PUBLIC orvo_juce_headers orvo_juce)

    # Hosts see 115 as both the vendor version and the effect version of 1.1.5.
    foreach (property COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
        get_target_property (defs ${target} ${property})
        list (TRANSFORM defs REPLACE "^JucePlugin_VersionCode=.*" "JucePlugin_VersionCode=115")
        set_target_properties (${target} PROPERTIES ${property} "${defs}")
    endforeach()
    target_compile_definitions (${target} PUBLIC
        JucePlugin_VSTChunkStructureVersion=115 JUCE_VST_RETURN_HEX_VERSION_NUMBER_DIRECTLY=1)

    set_target_properties (${target}_VST PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/vst)
    target_link_options (${target}_VST PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/vst2-exports.map)
    if (ORVO_SANITIZER)
        target_link_options (${target}_VST PRIVATE -Wl,-z,undefs)   # sanitizer runtimes live in the host
    endif()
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
