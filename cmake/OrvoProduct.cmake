# One product: its libraries, named after `prefix` (orvo_q3_sections, _layout, _table,
# _factory_presets, _core, _artwork_recipe), and its plug-in target `target` in every format. The
# product's folder holds <Prefix>Parameters.cpp, <Prefix>Layout.cpp,
# <Prefix>Artwork.cpp, <Prefix>AudioProcessor.cpp and <Prefix>AudioProcessorEditor.cpp
# <Prefix>FactoryPresets.cpp (Prefix: Orvo_q3), PluginEntry.cpp and the section
# sources given.
#
#   orvo_add_product (<prefix> <target> PRODUCT <name> VST2_NAME <name> CODE <code>
#                     LV2URI <uri> SECTIONS <source>...)
function (orvo_add_product prefix target)
    cmake_parse_arguments (ARG "" "PRODUCT;VST2_NAME;CODE;LV2URI" "SECTIONS" ${ARGN})
    string (SUBSTRING ${prefix} 0 1 first)
    string (SUBSTRING ${prefix} 1 -1 rest)
    string (TOUPPER ${first} first)
    set (files ${first}${rest})     # orvo_q3 -> Orvo_q3
    set (here ${CMAKE_CURRENT_SOURCE_DIR})

    add_library (${prefix}_sections STATIC ${ARG_SECTIONS})
    target_include_directories (${prefix}_sections PUBLIC ${here}/..)
    target_link_libraries (${prefix}_sections PUBLIC orvo_dsp)

    add_library (${prefix}_layout STATIC ${files}Layout.cpp)
    target_include_directories (${prefix}_layout PUBLIC ${here}/..)
    target_link_libraries (${prefix}_layout PUBLIC orvo_layout)
    set_target_properties (${prefix}_layout PROPERTIES CXX_STANDARD 20)

    # The parameter table alone, for the tools that draw or document the product.
    add_library (${prefix}_table STATIC ${files}Parameters.cpp)
    target_include_directories (${prefix}_table PUBLIC ${here}/.. ${PROJECT_SOURCE_DIR}/framework)

    # The factory presets' table, which the build writes as preset files.
    add_library (${prefix}_factory_presets STATIC ${files}FactoryPresets.cpp)
    target_include_directories (${prefix}_factory_presets PUBLIC ${here}/.. ${PROJECT_SOURCE_DIR}/framework)

    if (ORVO_DSP_ONLY)
        return()
    endif()

    string (REPLACE "_" "-" artworkName ${prefix})
    orvo_add_generated_binary_data (${prefix}_artwork_data ${prefix}_artwork
        ${ORVO_ARTWORK_DIR}/${artworkName}-artwork.zip orvo_artwork_packs)

    add_library (${prefix}_core STATIC ${files}AudioProcessor.cpp ${files}AudioProcessorEditor.cpp)
    target_link_libraries (${prefix}_core PUBLIC ${prefix}_sections ${prefix}_table orvo_framework orvo_editor
        PRIVATE ${prefix}_layout ${prefix}_artwork_data ${prefix}_artwork_recipe orvo_juce_headers)
    set_target_properties (${prefix}_core PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

    # The tables as the LV2 bundle's writer reads them.
    get_filename_component (folder ${here} NAME)
    set (tables ${CMAKE_CURRENT_BINARY_DIR}/${prefix}_tables.cpp)
    file (CONFIGURE OUTPUT ${tables} CONTENT
"#include \"${folder}/${files}Parameters.h\"
#include \"${folder}/${files}FactoryPresets.h\"
const ProductInfo& bundleProduct()                { return ${prefix}::productInfo(); }
const std::vector<FactoryPreset>& bundlePresets() { return ${prefix}::factoryPresets(); }
")

    orvo_add_plugin (${target} PRODUCT "${ARG_PRODUCT}" VST2_NAME "${ARG_VST2_NAME}" CODE ${ARG_CODE}
        CORE ${prefix}_core ENTRY PluginEntry.cpp LV2URI "${ARG_LV2URI}"
        TABLES ${prefix}_table ${prefix}_factory_presets TABLES_SOURCE ${tables})

    # The product's artwork recipe, read by the artwork generator.
    add_library (${prefix}_artwork_recipe STATIC ${files}Artwork.cpp)
    target_include_directories (${prefix}_artwork_recipe PUBLIC ${here}/..)
    target_link_libraries (${prefix}_artwork_recipe PUBLIC orvo_layout)
endfunction()
