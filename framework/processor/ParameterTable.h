#pragma once

#include <vector>

// The parameter kinds of both products; every other property of a parameter
// (host object, text, document encoding, section binding) follows from its row.
enum class ParameterKind
{
    toggle,     // 0 = off, above 0 = on
    stepped,    // positions p/k, moved one position every 50 ms of audio
    gain,       // 0..1, 0.5 = flat; shown as 20v - 10
    output      // 0..1, 0.5 = 0 dB; shown as 40v - 20 "db"
};

// One label of a stepped parameter: shown while the value is below the bound
// (or at most the bound when inclusive). The last label of a row has no bound.
struct StepLabel
{
    double bound;
    bool inclusive;
    const char* label;
};

struct ParameterRow
{
    const char* name;
    ParameterKind kind;
    int steps;                        // stepped only
    float defaultValue;
    std::vector<StepLabel> labels;    // stepped only: the last entry's bound is unused
    int section = -1;                 // section it drives, by processing order; -1 = audio path
    bool singlePrecisionRounding = false;
};

// Every stored, shown or applied parameter value lies in 0..1: hosts, chunks and
// preset files can carry anything, and a value far above 1 drives the output gain
// to infinity. Callers drop values that are not finite before this.
constexpr float limitToUnitRange (float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// Bounds written in the tables as decimals are compared as their float values.
constexpr double asFloat (double decimal) { return (double) (float) decimal; }

// Where a product keeps its files below the user's documents folder, and the
// constants of its patch documents and of the binary formats of earlier versions.
struct ProductFiles
{
    const char* version;              // "1.1.5", written into every patch document
    const char* makerFolder;          // "Tirsal"
    const char* presetsFolder;        // below the maker folder; the product name follows
    const char* manualsFolder;        // below the maker folder
    const char* manualName;           // the user manual's file name
    const char* downloadAddress;      // where users get the newest version
    const char* legacyPresetMagic;    // first bytes of a binary preset, before a zero byte
    int legacyBlockSize;              // bytes of a binary preset, and of one channel in a program chunk
};

// How the formats that show names and lists to a person (VST3, LV2, CLAP) name a
// parameter, and the words for the two states of an on/off switch. VST2 hosts
// keep the table names and "Off"/"On".
struct ReadableName
{
    const char* name;                 // "Mid Frequency"
    const char* off = "Off";
    const char* on = "On";
};

struct ProductInfo
{
    const char* processorName;        // "Tirsal ORVO-Q3"
    const char* productName;          // "ORVO-Q3"
    const char* productId;            // document identifier
    const char* presetExtension;      // ".to3p"
    std::vector<ParameterRow> parameters;
    int bypassIndex, phaseIndex, outputIndex;
    int numSections;
    std::vector<int> applyOrder;      // sections by processing-order index, as loaded by prepareToPlay
    ProductFiles files;
    std::vector<ReadableName> readableNames;   // by parameter index

    int numParameters() const { return (int) parameters.size(); }
};
