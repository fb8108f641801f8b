#pragma once

#include <vector>

// The parameter kinds of both products; every other property of a parameter
// (host object, text, document encoding, section binding) follows from its row.
enum class ParameterKind
{
    toggle,     // 0 = off, above 0 = on
    stepped,    // positions p/k, moved one position per timer tick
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

struct ParameterSpec
{
    const char* name;
    ParameterKind kind;
    int steps;                        // stepped only
    float defaultValue;
    std::vector<StepLabel> labels;    // stepped only: the last entry's bound is unused
    int section = -1;                 // section it drives, by processing order; -1 = audio path
    bool singlePrecisionRounding = false;
};

// Bounds written in the tables as decimals are compared as their float values.
constexpr double asFloat (double decimal) { return (double) (float) decimal; }

struct ProductInfo
{
    const char* processorName;        // "Tirsal ORVO-Q3"
    const char* productName;          // "ORVO-Q3"
    const char* productId;            // document identifier
    const char* presetExtension;      // ".to3p"
    std::vector<ParameterSpec> parameters;
    int bypassIndex, phaseIndex, outputIndex;
    int numSections;
    std::vector<int> applyOrder;      // sections by processing-order index, as loaded by prepareToPlay

    int numParameters() const { return (int) parameters.size(); }
};
