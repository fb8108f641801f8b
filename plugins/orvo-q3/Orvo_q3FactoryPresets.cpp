#include "Orvo_q3FactoryPresets.h"

namespace orvo_q3
{
    const std::vector<FactoryPreset>& factoryPresets()
    {
        static const std::vector<FactoryPreset> presets {
            { "", "Init", {} },

            // Drums: lift what makes the hit speak and take out the box that masks it.
            { "Drums", "Kick Weight",
              { { "midFreq", 1 }, { "midGain", -3 }, { "lowFreq", 2 }, { "lowGain", 4 }, { "outputVol", -3 } } },
            { "Drums", "Snare Crack",
              { { "midFreq", 4 }, { "midGain", 4 }, { "lowFreq", 4 }, { "lowGain", 2 }, { "lowCutFreq", 2 },
                { "outputVol", -2 } } },
            { "Drums", "Tom Punch",
              { { "midFreq", 2 }, { "midQ", 1 }, { "midGain", -3 }, { "lowFreq", 3 }, { "lowGain", 3 },
                { "lowCutFreq", 1 }, { "outputVol", -2 } } },
            { "Drums", "Overhead Shine",
              { { "highFreq", 3 }, { "highGain", 3 }, { "midFreq", 2 }, { "midGain", -2 }, { "lowCutFreq", 3 },
                { "outputVol", -1 } } },

            // Bass: keep the low end solid and give the note enough mids to read on small speakers.
            { "Bass", "Bass Definition",
              { { "midFreq", 2 }, { "midGain", 3 }, { "lowFreq", 3 }, { "lowGain", 2 }, { "lowCutFreq", 1 },
                { "outputVol", -2 } } },
            { "Bass", "Bass Growl",
              { { "highCutFreq", 1 }, { "midFreq", 3 }, { "midQ", 1 }, { "midGain", 3 }, { "lowFreq", 2 },
                { "lowGain", 2 }, { "outputVol", -2 } } },
            { "Bass", "Bass Tight Low End",
              { { "midFreq", 1 }, { "midGain", -3 }, { "lowFreq", 3 }, { "lowGain", 3 }, { "lowCutFreq", 1 },
                { "outputVol", -1 } } },
            { "Bass", "Bass DI Warmth",
              { { "highCutFreq", 0 }, { "midFreq", 4 }, { "midGain", -2 }, { "lowFreq", 4 }, { "lowGain", 2 },
                { "outputVol", -1 } } },

            // Vocals: the low cut clears handling noise and proximity boom before anything else is shaped.
            { "Vocals", "Vocal Air",
              { { "highFreq", 3 }, { "highGain", 3 }, { "lowCutFreq", 2 }, { "outputVol", -1 } } },
            { "Vocals", "Vocal Presence",
              { { "midFreq", 4 }, { "midGain", 3 }, { "lowCutFreq", 2 }, { "outputVol", -1 } } },
            { "Vocals", "De-Mud Vocal",
              { { "highFreq", 2 }, { "highGain", 2 }, { "midFreq", 1 }, { "midGain", -4 }, { "lowCutFreq", 2 } } },
            { "Vocals", "Sibilance Tame",
              { { "midFreq", 6 }, { "midQ", 1 }, { "midGain", -3 } } },

            // Guitars: acoustics lose boom, electrics gain bite and lose the fizz a close mic picks up.
            { "Guitars", "De-Mud Acoustic",
              { { "highFreq", 1 }, { "highGain", 2 }, { "midFreq", 1 }, { "midGain", -2 }, { "lowFreq", 4 },
                { "lowGain", -2 }, { "lowCutFreq", 2 } } },
            { "Guitars", "Electric Bite",
              { { "highCutFreq", 2 }, { "midFreq", 3 }, { "midGain", 3 }, { "lowCutFreq", 2 }, { "outputVol", -1 } } },
            { "Guitars", "Amp Fizz Tamer",
              { { "highCutFreq", 1 }, { "midFreq", 5 }, { "midQ", 1 }, { "midGain", -3 } } },
            { "Guitars", "Heavy Guitar Scoop",
              { { "highCutFreq", 2 }, { "midFreq", 2 }, { "midGain", -3 }, { "lowFreq", 3 }, { "lowGain", 2 },
                { "lowCutFreq", 1 } } },

            // Keys: wide-range sources, so most of these take something away to leave room for the rest.
            { "Keys", "Piano Clarity",
              { { "highFreq", 2 }, { "highGain", 1 }, { "midFreq", 4 }, { "midGain", 2 }, { "lowFreq", 3 },
                { "lowGain", -2 } } },
            { "Keys", "Rhodes Warmth",
              { { "highCutFreq", 2 }, { "midFreq", 5 }, { "midGain", -2 }, { "lowFreq", 4 }, { "lowGain", 3 },
                { "outputVol", -2 } } },
            { "Keys", "Pad Make Room",
              { { "midFreq", 4 }, { "midGain", -3 }, { "lowCutFreq", 3 }, { "outputVol", 1 } } },
            { "Keys", "Synth Lead Edge",
              { { "highFreq", 1 }, { "highGain", 2 }, { "midFreq", 3 }, { "midQ", 1 }, { "midGain", 2 },
                { "lowCutFreq", 2 }, { "outputVol", -1 } } },

            // Mix Bus: broad, small moves; the whole mix shifts, so a step or two is plenty.
            { "Mix Bus", "Bus Glue Tilt",
              { { "highCutFreq", 4 }, { "highFreq", 1 }, { "highGain", 1 }, { "midFreq", 3 }, { "midGain", -1 },
                { "lowFreq", 3 }, { "lowGain", 1 } } },
            { "Mix Bus", "Bus Smile",
              { { "highFreq", 3 }, { "highGain", 3 }, { "midFreq", 2 }, { "midGain", -1 }, { "lowFreq", 2 },
                { "lowGain", 3 }, { "outputVol", -2 } } },
            { "Mix Bus", "Bus Mud Clean",
              { { "midFreq", 1 }, { "midGain", -2 }, { "lowCutFreq", 1 } } },
            { "Mix Bus", "Bus Warm & Dark",
              { { "highCutFreq", 3 }, { "lowFreq", 4 }, { "lowGain", 1 } } },

            // Mastering: one or two steps at most, with the output trimmed so a bypass compare stays fair.
            { "Mastering", "Master Sheen",
              { { "highFreq", 3 }, { "highGain", 2 }, { "outputVol", -1 } } },
            { "Mastering", "Master Low Lift",
              { { "lowFreq", 1 }, { "lowGain", 2 }, { "outputVol", -1 } } },
            { "Mastering", "Master De-Harsh",
              { { "midFreq", 4 }, { "midGain", -2 } } },
            { "Mastering", "Master Gentle Smile",
              { { "highFreq", 2 }, { "highGain", 1 }, { "lowFreq", 2 }, { "lowGain", 1 }, { "outputVol", -1 } } },

            // Utility: single-purpose starting points.
            { "Utility", "Rumble Filter",
              { { "lowCutFreq", 1 } } },
            { "Utility", "Phase Flip",
              { { "phaseOn", 1 } } },
            { "Utility", "Telephone",
              { { "highCutFreq", 0 }, { "midFreq", 3 }, { "midGain", 4 }, { "lowCutFreq", 4 } } },
            { "Utility", "Gain +6 dB",
              { { "outputVol", 6 } } },
        };

        return presets;
    }
}
