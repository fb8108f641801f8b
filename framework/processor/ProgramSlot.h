#pragma once

#include <juce_core/juce_core.h>

#include "processor/ParameterTable.h"

#include <atomic>
#include <cmath>
#include <vector>

// One host program: two complete parameter sets (channels A and B), the active one,
// and the preset file each channel came from, relative to the preset folder.
// Values are atomics because host, editor and state calls arrive on different
// threads; the paths are only touched off the audio thread, under a lock.
class ProgramSlot
{
public:
    ProgramSlot (int numParameters)
        : values { std::vector<std::atomic<float>> ((size_t) numParameters),
                   std::vector<std::atomic<float>> ((size_t) numParameters) }
    {
    }

    // Anything but 1 reads as channel A, so a stored value never indexes past B.
    int active() const noexcept                  { return activeChannel.load() == 1 ? 1 : 0; }

    float value (int channel, int index) const   { return values[channel & 1][(size_t) index].load(); }

    // A value that is not finite leaves the stored one as it was; anything else is
    // limited to 0..1.
    void setValue (int channel, int index, float v)
    {
        if (std::isfinite (v))
            values[channel & 1][(size_t) index].store (limitToUnitRange (v));
    }

    int size() const noexcept                    { return (int) values[0].size(); }

    juce::String presetPath (int channel) const
    {
        const juce::ScopedLock lock (pathLock);
        return paths[channel & 1];
    }

    void setPresetPath (int channel, const juce::String& path)
    {
        const juce::ScopedLock lock (pathLock);
        paths[channel & 1] = path;
    }

    std::atomic<int> activeChannel { 0 };

private:
    std::vector<std::atomic<float>> values[2];
    juce::String paths[2];
    juce::CriticalSection pathLock;
};
