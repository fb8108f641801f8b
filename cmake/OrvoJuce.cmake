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

# One product in every format: VST2, VST3 and a standalone application, each a
# thin JUCE wrapper around the product's core, and LV2 through our own entry
# (orvo_add_lv2); the modules come from orvo_juce.
#
#   orvo_add_plugin (<target> PRODUCT <name> VST2_NAME <name> CODE <4 chars>
#                    CORE <library> ENTRY <source> LV2URI <uri>
#                    TABLES <library>... TABLES_SOURCE <source>)
#
# VST2 keeps the identity its hosts have always seen ("Tirsal ORVO-Q3" by
# "Tirsal, Inc."); the newer formats show the product name and the maker. The codes
# give the VST2 id and the VST3 class ids, the URI names the LV2 plug-in, its
# parameters and presets: none of them may ever change, or saved sessions break.
function (orvo_add_plugin target)
    cmake_parse_arguments (ARG "" "PRODUCT;VST2_NAME;CODE;CORE;ENTRY;LV2URI;TABLES_SOURCE" "TABLES" ${ARGN})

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
        FORMATS VST VST3 Standalone
        VST2_CATEGORY kPlugCategEffect
        VST3_CATEGORIES Fx EQ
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
        JucePlugin_VSTChunkStructureVersion=115 JUCE_VST_RETURN_HEX_VERSION_NUMBER_DIRECTLY=1)

    # VST2 keeps the names its hosts have always seen: its wrapper source reads
    # JUCE's names through a header that restates them.
    target_compile_definitions (${target}_VST PRIVATE ORVO_VST2_NAME="${ARG_VST2_NAME}")
    target_compile_options (${target}_VST PRIVATE -include ${PROJECT_SOURCE_DIR}/cmake/vst2-identity.h)

    # VST2 stays where it always was; the other formats go to build/plugins/<format>.
    set_target_properties (${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/plugins RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/plugins)
    set_target_properties (${target}_VST PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/vst)

    # Each binary exports its format's entry points and nothing else, so that two
    # products in one host never interpose each other's symbols.
    foreach (format VST VST3)
        string (TOLOWER ${format} name)
        target_link_options (${target}_${format} PRIVATE
            -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/${name}-exports.map)
        if (ORVO_SANITIZER)
            target_link_options (${target}_${format} PRIVATE -Wl,-z,undefs)   # sanitizer runtimes live in the host
        endif()
    endforeach()

    orvo_add_lv2 (${target} PRODUCT "${ARG_PRODUCT}" CORE ${ARG_CORE} ENTRY ${ARG_ENTRY} URI "${ARG_LV2URI}"
        TABLES ${ARG_TABLES} TABLES_SOURCE ${ARG_TABLES_SOURCE})

    # The standalone application: our own entry point answers --help and
    # --version and checks the display before JUCE opens a window.
    target_sources (${target}_Standalone PRIVATE ${PROJECT_SOURCE_DIR}/framework/standalone/StandaloneApp.cpp)
    target_compile_definitions (${target}_Standalone PRIVATE
        JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1 JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1)
    find_package (X11 REQUIRED)
    target_link_libraries (${target}_Standalone PRIVATE orvo_standalone ${X11_X11_LIB})
endfunction()

# The CLAP build of a product: our own entry (orvo_clap_entry) over the product's
# core, as build/plugins/CLAP/<product>.clap, with the identity hosts list before
# they make an instance. The id names the plug-in in saved sessions: it never changes.
#
#   orvo_add_clap (<target> PRODUCT <name> CORE <library> ENTRY <source> ID <id>)
function (orvo_add_clap target)
    cmake_parse_arguments (ARG "" "PRODUCT;CORE;ENTRY;ID" "" ${ARGN})
    set (identity ${CMAKE_CURRENT_BINARY_DIR}/${target}_clap_identity.cpp)
    file (CONFIGURE OUTPUT ${identity} CONTENT
"#include \"formats/clap/ClapIdentity.h\"
const ClapIdentity orvoClapIdentity { \"${ARG_ID}\", \"${ARG_PRODUCT}\", \"Tirsal\", \"https://www.tirsal.com\",
                                      \"https://www.tirsal.com/downloads\", \"https://www.tirsal.com\",
                                      \"${PROJECT_VERSION}\", \"Analogue-modelled equalizer\" };
")
    add_library (${target}_CLAP MODULE ${ARG_ENTRY} ${identity} $<TARGET_OBJECTS:orvo_clap_entry>)
    target_include_directories (${target}_CLAP PRIVATE ${PROJECT_SOURCE_DIR}/framework)
    target_link_libraries (${target}_CLAP PRIVATE ${ARG_CORE} orvo_juce)
    set_target_properties (${target}_CLAP PROPERTIES PREFIX "" SUFFIX ".clap" OUTPUT_NAME "${ARG_PRODUCT}"
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/plugins/CLAP CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_options (${target}_CLAP PRIVATE -Wl,--no-undefined
        -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/clap-exports.map)
    if (ORVO_SANITIZER)
        target_link_options (${target}_CLAP PRIVATE -Wl,-z,undefs)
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

# The LV2 build of a product: our own entry (orvo_lv2_entry) over the product's
# core, in build/plugins/LV2/<product>.lv2, and the bundle's description, which a
# small writer linked with the product's tables (TABLES, and TABLES_SOURCE naming
# them as bundleProduct and bundlePresets) writes whenever the tables change.
function (orvo_add_lv2 target)
    cmake_parse_arguments (ARG "" "PRODUCT;CORE;ENTRY;URI;TABLES_SOURCE" "TABLES" ${ARGN})
    set (bundle ${PROJECT_BINARY_DIR}/plugins/LV2/${ARG_PRODUCT}.lv2)
    set (here ${CMAKE_CURRENT_BINARY_DIR})

    file (CONFIGURE OUTPUT ${here}/${target}_lv2_uri.cpp
          CONTENT "extern const char* const orvoLv2Uri;\nconst char* const orvoLv2Uri = \"${ARG_URI}\";\n")
    add_library (${target}_LV2 MODULE ${ARG_ENTRY} ${here}/${target}_lv2_uri.cpp $<TARGET_OBJECTS:orvo_lv2_entry>)
    target_link_libraries (${target}_LV2 PRIVATE ${ARG_CORE} orvo_juce)
    set_target_properties (${target}_LV2 PROPERTIES PREFIX "" OUTPUT_NAME "${ARG_PRODUCT}"
        LIBRARY_OUTPUT_DIRECTORY ${bundle} CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_options (${target}_LV2 PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/lv2-exports.map)
    if (ORVO_SANITIZER)
        target_link_options (${target}_LV2 PRIVATE -Wl,-z,undefs)
    endif()

    add_executable (${target}_lv2_ttl ${PROJECT_SOURCE_DIR}/framework/formats/lv2/WriteBundle.cpp ${ARG_TABLES_SOURCE})
    target_link_libraries (${target}_lv2_ttl PRIVATE ${ARG_TABLES} orvo_lv2_turtle)
    set (description ${bundle}/manifest.ttl ${bundle}/${ARG_PRODUCT}.ttl ${bundle}/presets.ttl)
    add_custom_command (OUTPUT ${description}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:${target}_lv2_ttl> ${bundle} ${ARG_URI} ${ARG_PRODUCT}.so
                Tirsal support@tirsal.com https://www.tirsal.com
        DEPENDS ${target}_lv2_ttl
        COMMENT "Describing the LV2 bundle of ${ARG_PRODUCT}"
        VERBATIM)
    add_custom_target (${target}_lv2_description DEPENDS ${description})
    add_dependencies (${target}_LV2 ${target}_lv2_description)
endfunction()
