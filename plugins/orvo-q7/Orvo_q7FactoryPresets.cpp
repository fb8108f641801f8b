#include "Orvo_q7FactoryPresets.h"

namespace orvo_q7
{
    const std::vector<FactoryPreset>& factoryPresets()
    {
        static const std::vector<FactoryPreset> presets {
            { "", "Init", {} },

            // Drums: bells on the low band put weight on the drum's note instead of lifting all the lows,
            // and the narrow low-mid digs out ring and box without thinning the shell.
            { "Drums", "Kick Weight",
              { { "lowMidFreq", 4 }, { "lowMidGain", -3 }, { "lowFreq", 2 }, { "lowShelfPeak", 1 }, { "lowGain", 4 },
                { "lowCutFreq", 1 }, { "outputVol", -3 } } },
            { "Drums", "Snare Crack",
              { { "highMidFreq", 6 }, { "highMidGain", 4 }, { "lowMidFreq", 6 }, { "lowMidQ", 1 }, { "lowMidGain", -3 },
                { "lowFreq", 4 }, { "lowShelfPeak", 1 }, { "lowGain", 2 }, { "lowCutFreq", 3 }, { "outputVol", -2 } } },
            { "Drums", "Tom Punch",
              { { "highMidFreq", 5 }, { "highMidGain", 2 }, { "lowMidFreq", 4 }, { "lowMidQ", 1 }, { "lowMidGain", -3 },
                { "lowFreq", 3 }, { "lowShelfPeak", 1 }, { "lowGain", 3 }, { "lowCutFreq", 2 }, { "outputVol", -2 } } },
            { "Drums", "Overhead Shine",
              { { "highFreq", 5 }, { "highGain", 3 }, { "lowMidFreq", 7 }, { "lowMidGain", -2 }, { "lowCutFreq", 4 },
                { "outputVol", -1 } } },

            // Bass: keep the low end solid and give the note enough mids to read on small speakers.
            { "Bass", "Bass Definition",
              { { "highMidFreq", 4 }, { "highMidQ", 1 }, { "highMidGain", 2 }, { "lowMidFreq", 8 }, { "lowMidGain", 3 },
                { "lowCutFreq", 1 }, { "outputVol", -2 } } },
            { "Bass", "Bass Growl",
              { { "highCutFreq", 2 }, { "lowMidFreq", 7 }, { "lowMidQ", 1 }, { "lowMidGain", 3 }, { "lowFreq", 3 },
                { "lowGain", 2 }, { "outputVol", -2 } } },
            { "Bass", "Bass Tight Low End",
              { { "lowMidFreq", 2 }, { "lowMidGain", -3 }, { "lowFreq", 3 }, { "lowShelfPeak", 1 }, { "lowGain", 3 },
                { "lowCutFreq", 2 }, { "outputVol", -1 } } },
            { "Bass", "Bass DI Warmth",
              { { "highCutFreq", 1 }, { "highMidFreq", 6 }, { "highMidGain", -2 }, { "lowFreq", 4 }, { "lowGain", 2 },
                { "outputVol", -1 } } },

            // Vocals: the low cut clears handling noise and proximity boom before anything else is shaped.
            { "Vocals", "Vocal Air",
              { { "highFreq", 5 }, { "highGain", 3 }, { "lowCutFreq", 3 }, { "outputVol", -1 } } },
            { "Vocals", "Vocal Presence",
              { { "highMidFreq", 5 }, { "highMidGain", 3 }, { "lowMidFreq", 3 }, { "lowMidGain", -2 },
                { "lowCutFreq", 3 }, { "outputVol", -1 } } },
            { "Vocals", "Sibilance Tame",
              { { "highFreq", 5 }, { "highGain", 1 }, { "highMidFreq", 9 }, { "highMidQ", 1 },
                { "highMidGain", -3 } } },
            { "Vocals", "Vocal Nasal Cut",
              { { "highFreq", 4 }, { "highGain", 1 }, { "lowMidFreq", 9 }, { "lowMidQ", 1 }, { "lowMidGain", -3 },
                { "lowCutFreq", 3 } } },

            // Guitars: acoustics lose boom, electrics gain bite and lose the fizz a close mic picks up.
            { "Guitars", "De-Mud Acoustic",
              { { "highFreq", 4 }, { "highGain", 2 }, { "lowMidFreq", 2 }, { "lowMidGain", -3 },
                { "lowCutFreq", 3 } } },
            { "Guitars", "Electric Bite",
              { { "highCutFreq", 3 }, { "highMidFreq", 4 }, { "highMidGain", 3 }, { "lowCutFreq", 3 },
                { "outputVol", -1 } } },
            { "Guitars", "Amp Fizz Tamer",
              { { "highCutFreq", 2 }, { "highMidFreq", 8 }, { "highMidQ", 1 }, { "highMidGain", -3 } } },
            { "Guitars", "Heavy Guitar Scoop",
              { { "highFreq", 2 }, { "highShelfPeak", 1 }, { "highGain", 2 }, { "lowMidFreq", 5 }, { "lowMidGain", -3 },
                { "lowFreq", 3 }, { "lowShelfPeak", 1 }, { "lowGain", 2 }, { "lowCutFreq", 2 }, { "outputVol", -1 } } },

            // Keys: wide-range sources, so most of these take something away to leave room for the rest.
            { "Keys", "Piano Clarity",
              { { "highMidFreq", 6 }, { "highMidGain", 2 }, { "lowMidFreq", 3 }, { "lowMidGain", -2 },
                { "lowCutFreq", 2 } } },
            { "Keys", "Rhodes Warmth",
              { { "highCutFreq", 2 }, { "highMidFreq", 3 }, { "highMidGain", -2 }, { "lowFreq", 4 }, { "lowGain", 3 },
                { "outputVol", -2 } } },
            { "Keys", "Pad Make Room",
              { { "highMidFreq", 5 }, { "highMidGain", -3 }, { "lowCutFreq", 4 }, { "outputVol", 1 } } },
            { "Keys", "Synth Lead Edge",
              { { "highFreq", 3 }, { "highShelfPeak", 1 }, { "highGain", 2 }, { "highMidFreq", 2 }, { "highMidQ", 1 },
                { "highMidGain", 2 }, { "lowCutFreq", 3 }, { "outputVol", -1 } } },

            // Mix Bus: broad, small moves; the whole mix shifts, so a step or two is plenty.
            { "Mix Bus", "Bus Glue Tilt",
              { { "highCutFreq", 4 }, { "highFreq", 4 }, { "highGain", 1 }, { "lowMidFreq", 9 }, { "lowMidGain", -1 },
                { "lowFreq", 3 }, { "lowGain", 1 } } },
            { "Mix Bus", "Bus Smile",
              { { "highFreq", 5 }, { "highGain", 3 }, { "lowMidFreq", 6 }, { "lowMidGain", -1 }, { "lowFreq", 2 },
                { "lowGain", 3 }, { "outputVol", -2 } } },
            { "Mix Bus", "Bus Mud Clean",
              { { "lowMidFreq", 3 }, { "lowMidGain", -2 }, { "lowCutFreq", 1 } } },
            { "Mix Bus", "Bus Warm & Dark",
              { { "highCutFreq", 3 }, { "lowFreq", 4 }, { "lowGain", 1 } } },

            // Mastering: one or two steps at most, with the output trimmed so a bypass compare stays fair.
            { "Mastering", "Master Sheen",
              { { "highFreq", 5 }, { "highGain", 2 }, { "outputVol", -1 } } },
            { "Mastering", "Master Low Lift",
              { { "lowFreq", 1 }, { "lowGain", 2 }, { "lowCutFreq", 1 }, { "outputVol", -1 } } },
            { "Mastering", "Master De-Harsh",
              { { "highMidFreq", 5 }, { "highMidGain", -2 } } },
            { "Mastering", "Master Gentle Smile",
              { { "highFreq", 4 }, { "highGain", 1 }, { "lowMidFreq", 5 }, { "lowMidGain", -1 }, { "lowFreq", 2 },
                { "lowGain", 1 }, { "outputVol", -1 } } },

            // Utility: single-purpose starting points.
            { "Utility", "Rumble Filter",
              { { "lowCutFreq", 2 } } },
            { "Utility", "Phase Flip",
              { { "phaseOn", 1 } } },
            { "Utility", "Telephone",
              { { "highCutFreq", 0 }, { "highMidFreq", 1 }, { "highMidGain", 3 }, { "lowCutFreq", 5 } } },
            { "Utility", "Gain +6 dB",
              { { "outputVol", 6 } } },
        };

        return presets;
    }
}
