// Draws the user manual's figures from the plug-ins' own output: each band's
// frequency response at its positions (an impulse through the built VST2 plug-in,
// then an FFT), the decibels each gain step reaches, and the editors with numbered
// callouts.
//
//   orvo-manual-figures --q3 ORVO-Q3.so --q7 ORVO-Q7.so --out DIR [--fonts DIR]
//
// DIR receives figures/*.png and gain-tables/*.md. The editor pictures need an X
// display; the rest does not.
#include "Fonts.h"
#include "TextArt.h"
#include "host/PluginHost.h"
#include "host/Screenshot.h"
#include "orvo-q3/Orvo_q3Layout.h"
#include "orvo-q3/Orvo_q3Parameters.h"
#include "orvo-q7/Orvo_q7Layout.h"
#include "orvo-q7/Orvo_q7Parameters.h"
#include "persistence/FileWriting.h"

#include <cmath>
#include <complex>
#include <iostream>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int fftOrder = 15, fftSize = 1 << fftOrder;

    using Settings = std::vector<std::pair<const char*, float>>;

    //==============================================================================
    // Levels in dB at every bin of the plug-in's impulse response (left channel).
    // Sets the named parameters of a hosted plug-in; VST2 hosts know no defaults,
    // so every other parameter takes its default from the product's table.
    void applySettings (juce::AudioPluginInstance& plugin, const ProductInfo& info, const Settings& settings)
    {
        for (auto* p : plugin.getParameters())
        {
            float value = 0.0f;

            for (const auto& r : info.parameters)
                if (p->getName (64) == r.name)
                    value = r.defaultValue;

            for (const auto& [name, v] : settings)
                if (p->getName (64) == name)
                    value = v;

            p->setValue (value);
        }
    }

    std::vector<double> response (juce::AudioPluginInstance& plugin, const ProductInfo& info, const Settings& settings)
    {
        applySettings (plugin, info, settings);

        // Preparing loads every setting at once, without the switches' walk or ramps.
        plugin.releaseResources();
        plugin.prepareToPlay (rate, fftSize);

        juce::AudioBuffer<float> audio (2, fftSize);
        audio.clear();
        audio.setSample (0, 0, 1.0f);
        audio.setSample (1, 0, 1.0f);
        juce::MidiBuffer midi;
        plugin.processBlock (audio, midi);

        std::vector<std::complex<double>> x ((size_t) fftSize);

        for (int i = 0; i < fftSize; ++i)
            x[(size_t) i] = audio.getSample (0, i);

        // Iterative radix-2 FFT.
        for (int i = 1, j = 0; i < fftSize; ++i)
        {
            int bit = fftSize >> 1;

            for (; (j & bit) != 0; bit >>= 1)
                j ^= bit;

            j ^= bit;

            if (i < j)
                std::swap (x[(size_t) i], x[(size_t) j]);
        }

        for (int len = 2; len <= fftSize; len <<= 1)
        {
            const auto w = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi / len);

            for (int i = 0; i < fftSize; i += len)
            {
                std::complex<double> wk (1.0);

                for (int k = 0; k < len / 2; ++k, wk *= w)
                {
                    const auto u = x[(size_t) (i + k)], v = x[(size_t) (i + k + len / 2)] * wk;
                    x[(size_t) (i + k)] = u + v;
                    x[(size_t) (i + k + len / 2)] = u - v;
                }
            }
        }

        std::vector<double> levels ((size_t) fftSize / 2);

        for (size_t k = 0; k < levels.size(); ++k)
            levels[k] = 20.0 * std::log10 (std::abs (x[k]) + 1.0e-12);

        return levels;
    }

    double binFrequency (size_t k) { return (double) k * rate / fftSize; }

    // The level of largest size between 20 Hz and 20 kHz, with its sign.
    double extreme (const std::vector<double>& levels)
    {
        double best = 0.0;

        for (size_t k = 1; k < levels.size(); ++k)
            if (binFrequency (k) >= 20.0 && binFrequency (k) <= 20000.0 && std::abs (levels[k]) > std::abs (best))
                best = levels[k];

        return best;
    }

    //==============================================================================
    struct Curve
    {
        juce::String label;
        int colourIndex;
        std::vector<double> levels;
    };

    juce::Colour curveColour (int index)
    {
        static const juce::uint32 palette[] { 0xffd04a02, 0xff1f6fb2, 0xff2a9d3c, 0xff8e44ad, 0xffc0392b,
                                              0xff16a085, 0xffb7950b, 0xff34495e, 0xffd35400, 0xff7f8c8d };
        return juce::Colour (palette[index % 10]);
    }

    // A response plot: log frequency from 20 Hz to 20 kHz, level from -range to
    // +range dB, one legend entry per label. Drawn at twice its size for print.
    juce::Image plot (const std::vector<Curve>& curves, const juce::String& title, double range,
                      const artwork::Fonts& fonts)
    {
        constexpr int width = 900, height = 400, scale = 2;
        juce::Image image (juce::Image::RGB, width * scale, height * scale, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        g.fillAll (juce::Colours::white);

        const juce::Rectangle<float> area (58.0f, 36.0f, 680.0f, 320.0f);
        const auto ink = juce::Colour (0xff303030), grid = juce::Colour (0xffdcdcdc);
        const auto xOf = [&] (double f) { return area.getX() + area.getWidth() * (float) (std::log10 (f / 20.0) / 3.0); };
        const auto yOf = [&] (double db) { return area.getCentreY() - area.getHeight() * 0.5f * (float) (db / range); };

        g.setColour (ink);
        g.setFont (fonts.bold (15.0f));
        g.drawText (title, juce::Rectangle<float> (area.getX(), 6.0f, area.getWidth(), 22.0f), juce::Justification::centredLeft);
        g.setFont (fonts.sans (11.0f));

        for (double decade : { 10.0, 100.0, 1000.0, 10000.0 })
            for (int m = 1; m <= 9; ++m)
            {
                const double f = decade * m;

                if (f < 20.0 || f > 20000.0)
                    continue;

                const float x = xOf (f);
                g.setColour (m == 1 ? grid.darker (0.15f) : grid);
                g.drawVerticalLine ((int) x, area.getY(), area.getBottom());
            }

        for (double f : { 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0 })
        {
            const auto text = f >= 1000.0 ? juce::String (f / 1000.0) + "k" : juce::String ((int) f);
            g.setColour (ink);
            g.drawText (text, juce::Rectangle<float> (xOf (f) - 25.0f, area.getBottom() + 4.0f, 50.0f, 14.0f),
                        juce::Justification::centred);
        }

        const double step = range > 12.0 ? 6.0 : 3.0;

        for (double db = -range; db <= range + 0.001; db += step)
        {
            g.setColour (db == 0.0 ? ink.withAlpha (0.6f) : grid);
            g.drawHorizontalLine ((int) yOf (db), area.getX(), area.getRight());
            g.setColour (ink);
            g.drawText ((db > 0 ? "+" : "") + juce::String ((int) db), juce::Rectangle<float> (4.0f, yOf (db) - 7.0f, 48.0f, 14.0f),
                        juce::Justification::centredRight);
        }

        g.drawText ("Hz", juce::Rectangle<float> (area.getRight() - 30.0f, area.getBottom() + 18.0f, 30.0f, 14.0f),
                    juce::Justification::centredRight);
        g.drawText ("dB", juce::Rectangle<float> (4.0f, area.getY() - 20.0f, 48.0f, 14.0f), juce::Justification::centredRight);
        g.setColour (ink.withAlpha (0.5f));
        g.drawRect (area, 1.0f);

        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (area.toNearestInt());

            for (const auto& curve : curves)
            {
                juce::Path path;
                bool started = false;

                for (size_t k = 1; k < curve.levels.size(); ++k)
                {
                    const double f = binFrequency (k);

                    if (f < 18.0 || f > 21000.0)
                        continue;

                    const juce::Point<float> p (xOf (f), yOf (juce::jlimit (-range * 1.2, range * 1.2, curve.levels[k])));
                    started ? path.lineTo (p) : path.startNewSubPath (p);
                    started = true;
                }

                g.setColour (curveColour (curve.colourIndex));
                g.strokePath (path, juce::PathStrokeType (1.6f));
            }
        }

        // One legend entry per label, in order.
        juce::StringArray seen;
        float y = area.getY() + 4.0f;

        for (const auto& curve : curves)
        {
            if (seen.contains (curve.label))
                continue;

            seen.add (curve.label);
            g.setColour (curveColour (curve.colourIndex));
            g.fillRect (juce::Rectangle<float> (area.getRight() + 14.0f, y + 5.0f, 18.0f, 3.0f));
            g.setColour (ink);
            g.drawText (curve.label, juce::Rectangle<float> (area.getRight() + 38.0f, y, 120.0f, 14.0f),
                        juce::Justification::centredLeft);
            y += 18.0f;
        }

        return image;
    }

    //==============================================================================
    // A band: its frequency switch, gain and the switches that shape it.
    struct Band
    {
        const char* id;             // figure and table name, "q3-mid-narrow"
        const char* title;
        const char* frequency;      // switch parameter
        const char* gain;           // nullptr for a cut filter
        Settings fixed;             // Q or shape switches
        double range;               // dB shown either side of 0
    };

    struct Product
    {
        const char* name;
        const ProductInfo& info;
        const layout::EditorLayout& layout;
        std::vector<Band> bands;
        std::vector<const char*> callouts;     // component names, numbered from 1
        std::unique_ptr<juce::AudioPluginInstance> plugin;
    };

    const ParameterRow& row (const ProductInfo& info, const char* name)
    {
        for (const auto& r : info.parameters)
            if (juce::String (r.name) == name)
                return r;

        jassertfalse;
        return info.parameters.front();
    }

    // The switch's positions other than Off, as (value, label).
    std::vector<std::pair<float, juce::String>> positions (const ParameterRow& r)
    {
        std::vector<std::pair<float, juce::String>> result;

        for (int p = 0; p <= r.steps; ++p)
        {
            const auto label = juce::String (r.labels[(size_t) juce::jmin (p, (int) r.labels.size() - 1)].label);

            if (label != "Off")
                result.push_back ({ (float) ((double) p / r.steps), label });
        }

        return result;
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        juce::MemoryOutputStream png;
        return juce::PNGImageFormat().writeImageToStream (image, png)
            && persistence::writeFileAtomically (file, png.getData(), png.getDataSize());
    }

    bool drawBand (Product& product, const Band& band, const juce::File& out, const artwork::Fonts& fonts)
    {
        std::vector<Curve> curves;
        const auto spots = positions (row (product.info, band.frequency));
        int colour = 0;

        for (const auto& [value, label] : spots)
        {
            for (float gain : { 1.0f, 0.0f })
            {
                auto settings = band.fixed;
                settings.push_back ({ band.frequency, value });

                if (band.gain != nullptr)
                    settings.push_back ({ band.gain, gain });
                else if (gain == 0.0f)
                    continue;

                curves.push_back ({ label, colour, response (*product.plugin, product.info, settings) });
            }

            ++colour;
        }

        if (! writePng (plot (curves, band.title, band.range, fonts), out.getChildFile ("figures").getChildFile (juce::String (band.id) + ".png")))
            return false;

        if (band.gain == nullptr)
            return true;

        // Decibels at the band's strongest point, per gain step and position.
        juce::String table = "| Gain step |";

        for (const auto& spot : spots)
            table << " " << spot.second << " |";

        table << "\n|---|";

        for (size_t i = 0; i < spots.size(); ++i)
            table << "---:|";

        table << "\n";

        for (int stepValue : { 10, 8, 6, 4, 2, -2, -4, -6, -8, -10 })
        {
            table << "| " << (stepValue > 0 ? "+" : "") << stepValue << " |";

            for (const auto& [value, label] : spots)
            {
                auto settings = band.fixed;
                settings.push_back ({ band.frequency, value });
                settings.push_back ({ band.gain, (float) ((stepValue + 10) / 20.0) });
                const double db = extreme (response (*product.plugin, product.info, settings));
                table << " " << (db >= 0 ? "+" : "") << juce::String (db, 1) << " |";
            }

            table << "\n";
        }

        const auto tables = out.getChildFile ("gain-tables");
        return (bool) persistence::writeFileAtomically (tables.getChildFile (juce::String (band.id) + ".md"), table);
    }

    // The editor as the user first sees it, twice the size, with numbered callouts.
    bool drawEditor (Product& product, const juce::File& out, const artwork::Fonts& fonts, juce::String& error)
    {
        applySettings (*product.plugin, product.info, {});
        const auto shot = host::captureEditor (*product.plugin, std::nullopt, error);

        if (! shot.isValid())
            return false;

        constexpr int scale = 2;
        juce::Image image (juce::Image::RGB, shot.getWidth() * scale, shot.getHeight() * scale + 16 * scale, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (shot, juce::Rectangle<float> (0.0f, 0.0f, (float) shot.getWidth() * scale, (float) shot.getHeight() * scale));
        g.addTransform (juce::AffineTransform::scale ((float) scale));

        for (size_t i = 0; i < product.callouts.size(); ++i)
        {
            const auto* child = product.layout.child (product.callouts[i]);

            if (child == nullptr)
            {
                error = juce::String ("no control ") + product.callouts[i];
                return false;
            }

            // On the control's top-left edge, so the control itself stays visible.
            const juce::Rectangle<float> bounds ((float) child->bounds.x, (float) child->bounds.y,
                                                 (float) child->bounds.w, (float) child->bounds.h);
            const auto centre = juce::Point<float> (juce::jlimit (10.0f, 790.0f, bounds.getX() + juce::jmin (14.0f, bounds.getWidth() * 0.5f)),
                                                    juce::jlimit (10.0f, 290.0f, bounds.getY() + juce::jmin (12.0f, bounds.getHeight() * 0.5f)));
            const auto dot = juce::Rectangle<float> (18.0f, 18.0f).withCentre (centre);
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.fillEllipse (dot.translated (0.8f, 1.0f));
            g.setColour (juce::Colour (0xffd04a02));
            g.fillEllipse (dot);
            g.setColour (juce::Colours::white);
            g.drawEllipse (dot.reduced (0.5f), 1.2f);
            artwork::drawCentredCaps (g, juce::String ((int) i + 1), fonts.bold (10.0f), dot, juce::Colours::white);
        }

        return writePng (image, out.getChildFile ("figures").getChildFile (juce::String (product.name).toLowerCase() + "-editor.png"));
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String q3Path, q7Path;
    juce::File out, fontFolder = artwork::Fonts::defaultFolder();

    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]), value (argv[i + 1]);

        if (option == "--q3")         q3Path = value;
        else if (option == "--q7")    q7Path = value;
        else if (option == "--out")   out = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (option == "--fonts") fontFolder = juce::File::getCurrentWorkingDirectory().getChildFile (value);
    }

    if (q3Path.isEmpty() || q7Path.isEmpty() || out == juce::File())
    {
        std::cerr << "usage: orvo-manual-figures --q3 ORVO-Q3.so --q7 ORVO-Q7.so --out DIR [--fonts DIR]\n";
        return 2;
    }

    artwork::Fonts fonts;
    juce::String error, displayError;

    if (! fonts.load (fontFolder, error))
    {
        std::cerr << "orvo-manual-figures: " << error << "\n";
        return 1;
    }

    const bool display = host::prepareDisplay (displayError);

    Product products[] {
        { "ORVO-Q3", orvo_q3::productInfo(), orvo_q3::editorLayout(),
          { { "q3-lowcut", "ORVO-Q3 low cut", "lowCutFreq", nullptr, {}, 24.0 },
            { "q3-low", "ORVO-Q3 low band, full boost and cut", "lowFreq", "lowGain", {}, 24.0 },
            { "q3-mid-broad", "ORVO-Q3 mid band, broad", "midFreq", "midGain", { { "midQ", 0.0f } }, 24.0 },
            { "q3-mid-narrow", "ORVO-Q3 mid band, narrow", "midFreq", "midGain", { { "midQ", 1.0f } }, 24.0 },
            { "q3-high", "ORVO-Q3 high band, full boost and cut", "highFreq", "highGain", {}, 24.0 },
            { "q3-highcut", "ORVO-Q3 high cut", "highCutFreq", nullptr, {}, 24.0 } },
          { "fileButton_", "presetMenu_", "presetIncButton_", "abButton_", "abCopyButton_", "bypassButton_",
            "phaseButton_", "lowCut_", "low_", "lowKnob_", "mid_", "midBroadButton_", "midLowGainKnob_", "high_",
            "highGainKnob_", "highCut_", "outputKnob_", "aboutShowButton_" },
          nullptr },
        { "ORVO-Q7", orvo_q7::productInfo(), orvo_q7::editorLayout(),
          { { "q7-lowcut", "ORVO-Q7 low cut", "lowCutFreq", nullptr, {}, 24.0 },
            { "q7-low-shelf", "ORVO-Q7 low band, shelf", "lowFreq", "lowGain", { { "lowShelfPeak", 0.0f } }, 24.0 },
            { "q7-low-bell", "ORVO-Q7 low band, bell", "lowFreq", "lowGain", { { "lowShelfPeak", 1.0f } }, 24.0 },
            { "q7-lowmid-broad", "ORVO-Q7 low-mid band, broad", "lowMidFreq", "lowMidGain", { { "lowMidQ", 0.0f } }, 24.0 },
            { "q7-lowmid-narrow", "ORVO-Q7 low-mid band, narrow", "lowMidFreq", "lowMidGain", { { "lowMidQ", 1.0f } }, 24.0 },
            { "q7-highmid-broad", "ORVO-Q7 high-mid band, broad", "highMidFreq", "highMidGain", { { "highMidQ", 0.0f } }, 24.0 },
            { "q7-highmid-narrow", "ORVO-Q7 high-mid band, narrow", "highMidFreq", "highMidGain", { { "highMidQ", 1.0f } }, 24.0 },
            { "q7-high-shelf", "ORVO-Q7 high band, shelf", "highFreq", "highGain", { { "highShelfPeak", 0.0f } }, 24.0 },
            { "q7-high-bell", "ORVO-Q7 high band, bell", "highFreq", "highGain", { { "highShelfPeak", 1.0f } }, 24.0 },
            { "q7-highcut", "ORVO-Q7 high cut", "highCutFreq", nullptr, {}, 24.0 } },
          { "fileButton_", "presetMenu_", "presetIncButton_", "abButton_", "abCopyButton_", "bypassButton_",
            "phaseButton_", "lowCut_", "low_", "lowPeakButton_", "lowKnob_", "midLow_", "midLowBroadButton_",
            "midLowGainKnob_", "midHigh_", "midHighBroadButton_", "midHighGainKnob_", "high_", "highPeakButton_",
            "highGainKnob_", "highCut_", "outputKnob_", "aboutShowButton_" },
          nullptr },
    };

    for (auto& product : products)
    {
        product.plugin = host::loadPlugin (juce::String (product.name) == "ORVO-Q3" ? q3Path : q7Path, rate, fftSize, error).instance;

        if (product.plugin == nullptr)
        {
            std::cerr << "orvo-manual-figures: " << error << "\n";
            return 1;
        }

        product.plugin->setPlayConfigDetails (2, 2, rate, fftSize);

        for (const auto& band : product.bands)
            if (! drawBand (product, band, out, fonts))
            {
                std::cerr << "orvo-manual-figures: cannot write " << band.id << " into " << out.getFullPathName() << "\n";
                return 1;
            }

        if (! display)
        {
            std::cerr << "orvo-manual-figures: " << displayError << "\n";
            return 1;
        }

        if (! drawEditor (product, out, fonts, error))
        {
            std::cerr << "orvo-manual-figures: " << product.name << " editor: " << error << "\n";
            return 1;
        }

        product.plugin = nullptr;
    }

    return 0;
}
