# Completes the LV2 description that JUCE's helper wrote into BUNDLE: the plug-in is
# an equalizer, and its programs are labelled by number. Hosts list presets in no
# fixed order (lilv sorts them by a hash of their URI), and every program of a fresh
# instance is called "Init": "Program 01" to "Program 12" sort into program order.
foreach (name dsp.ttl manifest.ttl)
    if (NOT EXISTS "${BUNDLE}/${name}")
        message (FATAL_ERROR "${BUNDLE}/${name} is missing: JUCE's LV2 helper did not run")
    endif()
endforeach()

file (READ "${BUNDLE}/dsp.ttl" dsp)
string (REPLACE "\ta lv2:Plugin ;" "\ta lv2:EQPlugin , lv2:Plugin ;" dsp "${dsp}")
if (NOT dsp MATCHES "lv2:EQPlugin")
    message (FATAL_ERROR "no plug-in class found in ${BUNDLE}/dsp.ttl")
endif()
file (WRITE "${BUNDLE}/dsp.ttl" "${dsp}")

file (READ "${BUNDLE}/manifest.ttl" manifest)
set (index 1)
while (manifest MATCHES ":preset${index}>")
    string (LENGTH "${index}" digits)
    set (label "Program ${index}")
    if (digits EQUAL 1)
        set (label "Program 0${index}")
    endif()
    string (REGEX REPLACE "(:preset${index}>\n\ta pset:Preset ;\n\tlv2:appliesTo <[^>]*> ;\n\trdfs:label \")[^\"]*\""
            "\\1${label}\"" manifest "${manifest}")
    math (EXPR index "${index} + 1")
endwhile()
file (WRITE "${BUNDLE}/manifest.ttl" "${manifest}")
