// Writes the user's list of controls, in Markdown, from the products' own parameter
// tables, so the documentation cannot drift from what the plug-ins show.
#include "orvo-q3/Orvo_q3AudioProcessor.h"
#include "orvo-q7/Orvo_q7AudioProcessor.h"

#include <iostream>
#include <map>

namespace
{
    // What each control does; keyed by parameter name, product-specific where they differ.
    const std::map<std::string, const char*> descriptions {
        { "bypass", "Power switch. Off passes the audio through untouched." },
        { "highCutFreq", "High cut: a third-order low-pass that removes everything above the selected corner." },
        { "lowCutFreq", "Low cut: a third-order high-pass that removes everything below the selected corner." },
        { "phaseOn", "Inverts the polarity of the output, fading through zero so that it never clicks." },
        { "outputVol", "Output volume from -20 dB to +20 dB, 0 dB in the middle." },
        { "ORVO-Q3 highFreq", "High band frequency: a high shelf; Off removes the band from the network." },
        { "ORVO-Q3 highGain", "High band boost or cut, up to about +/-22 dB at the top of the spectrum." },
        { "ORVO-Q3 midFreq", "Mid band centre frequency of the boost/cut peak." },
        { "ORVO-Q3 midQ", "Mid band width: On selects the narrow, deeper peak (up to about +/-19.6 dB), Off the broad one (about +/-12.9 dB)." },
        { "ORVO-Q3 midGain", "Mid band boost or cut at the centre frequency." },
        { "ORVO-Q3 lowFreq", "Low band frequency: a low shelf; the low and high bands interact as in one passive network." },
        { "ORVO-Q3 lowGain", "Low band boost or cut, up to about +/-18.4 dB at the bottom of the spectrum." },
        { "ORVO-Q7 highFreq", "High band frequency." },
        { "ORVO-Q7 highShelfPeak", "High band shape: Off is a shelf (Shelf), On a peak (Peak) centred on the selected frequency." },
        { "ORVO-Q7 highGain", "High band boost or cut (shelf up to about +/-20.4 dB)." },
        { "ORVO-Q7 highMidFreq", "High-mid band centre frequency." },
        { "ORVO-Q7 highMidQ", "High-mid band width: On is narrower and deeper (up to about +/-18 dB), Off broader (about +/-11.4 dB)." },
        { "ORVO-Q7 highMidGain", "High-mid band boost or cut." },
        { "ORVO-Q7 lowMidFreq", "Low-mid band centre frequency." },
        { "ORVO-Q7 lowMidQ", "Low-mid band width: On is narrower and deeper (up to about +/-20.8 dB), Off broader (about +/-12.6 dB)." },
        { "ORVO-Q7 lowMidGain", "Low-mid band boost or cut." },
        { "ORVO-Q7 lowFreq", "Low band frequency." },
        { "ORVO-Q7 lowShelfPeak", "Low band shape: Off is a shelf (Shelf), On a peak (Peak) centred on the selected frequency." },
        { "ORVO-Q7 lowGain", "Low band boost or cut (shelf up to about +/-20.4 dB)." },
    };

    // Looks for a text under the product's own key first and the shared key second. "highGain" of
    // ORVO-Q3 is found at once as "ORVO-Q3 highGain"; "bypass" has no such entry and is found by
    // its bare name on the second try.
    juce::String describe (const juce::String& product, const juce::String& name)
    {
        for (auto key : { (product + " " + name).toStdString(), name.toStdString() })
            if (auto it = descriptions.find (key); it != descriptions.end())
                return it->second;

        // A parameter without a description still gets its row, with the last cell empty.
        return {};
    }

    // Writes one product as a heading and a Markdown table with a row per parameter, in the order
    // of the processor's parameters.
    void writeProduct (EqualizerProcessor& p, std::ostream& out)
    {
        const juce::String product = p.product.productName;
        out << "## " << product << "\n\n"
            << "| Control | Positions or range | Default | What it does |\n"
            << "|---|---|---|---|\n";

        for (int i = 0; i < p.getNumParameters(); ++i)
        {
            // The same index picks the table row here and the parameter in parameterText below, so
            // the table must list the parameters in the processor's order and be at least as long.
            const auto& row = p.product.parameters[(size_t) i];
            juce::StringArray positions;

            // There is no default case: a parameter kind added later needs its own, or its
            // positions cell stays empty.
            switch (row.kind)
            {
                case ParameterKind::toggle:  positions = { "Off", "On" }; break;
                case ParameterKind::gain:    positions = { "-10 to +10 steps, 0 = flat" }; break;
                case ParameterKind::output:  positions = { "-20 dB to +20 dB" }; break;
                case ParameterKind::stepped:
                    // steps counts the moves between positions, not the positions, hence <=: 7
                    // steps give 8 texts, for 0, 1/7, 2/7 and so on up to 1. Without the casts the
                    // integer division would give 0 for every k but the last. steps must be above
                    // 0.
                    for (int k = 0; k <= row.steps; ++k)
                        positions.add (p.parameterText (i, (float) k / (float) row.steps));
                    break;
            }

            // The four cells follow the order of the header above. Texts go out as they are, so a
            // vertical bar in a name, position or description would start a new cell.
            out << "| `" << row.name << "` | " << positions.joinIntoString (", ") << " | "
                << p.parameterText (i, row.defaultValue) << " | " << describe (product, row.name) << " |\n";
        }

        // The blank line ends the table; without it the next product's heading would follow
        // straight on the last row.
        out << "\n";
    }
}

int main()
{
    // Comes before the processors because their timers need the message manager, and, as locals go
    // in reverse order, it also outlives them.
    juce::ScopedJuceInitialiser_GUI juce;
    Orvo_q3AudioProcessor q3;
    Orvo_q7AudioProcessor q7;

    // This introduction is fixed text, not taken from the tables: if the switches' 50 ms pace
    // changes, it has to be changed here by hand.
    std::cout << "# Controls\n\n"
              << "Generated from the plug-ins' parameter tables by `orvo-controls-doc`. Frequency switches\n"
              << "move one position every 50 ms of audio towards a new setting, passing every position\n"
              << "in between, as a rotary switch does. Gains are shown in steps of the modelled potentiometer.\n\n";
    writeProduct (q3, std::cout);
    writeProduct (q7, std::cout);
    return 0;
}
