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
#include "persistence/DocumentText.h"
#include "persistence/EditorSettings.h"
#include "persistence/FileWriting.h"

#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <iostream>

namespace
{
    constexpr double rate = 48000.0;
    // 32768 samples, about 0.68 s at 48 kHz, which puts the bins about 1.46 Hz apart. It is also
    // the block size the plug-ins are prepared with. The loops in response need a power of two.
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
            // A parameter found in neither the table nor the settings is set to 0.
            float value = 0.0f;

            for (const auto& r : info.parameters)
                if (p->getName (64) == r.name)
                    value = r.defaultValue;

            // Runs after the defaults and so overrides them; if a name appears twice, the last
            // entry wins.
            for (const auto& [name, v] : settings)
                if (p->getName (64) == name)
                    value = v;

            p->setValue (value);
        }
    }

    // High accuracy is an instance's setting, not a parameter: it travels in the
    // host's state chunk, as the root's quality="high".
    void setHighAccuracy (juce::AudioPluginInstance& plugin, bool high)
    {
        const auto state = host::getChunk (plugin);
        auto document = persistence::readChunk (state.getData(), (int) state.getSize());

        if (document == nullptr)
            return;

        if (high)
            document->setAttribute ("quality", "high");
        else
            document->removeAttribute ("quality");

        juce::MemoryBlock chunk;
        persistence::writeChunk (*document, chunk);
        host::setChunk (plugin, chunk);
    }

    std::vector<double> response (juce::AudioPluginInstance& plugin, const ProductInfo& info, const Settings& settings,
                                  double sampleRate = rate, bool highAccuracy = false)
    {
        applySettings (plugin, info, settings);
        setHighAccuracy (plugin, highAccuracy);

        // Preparing loads every setting at once, without the switches' walk or ramps.
        plugin.releaseResources();
        plugin.prepareToPlay (sampleRate, fftSize);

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

    double binFrequency (size_t k, double sampleRate = rate) { return (double) k * sampleRate / fftSize; }

    // The level of largest size between 20 Hz and 20 kHz, with its sign.
    double extreme (const std::vector<double>& levels)
    {
        // Starting from 0 means that a flat response gives 0. With levels between -0.3 and +9.8 dB
        // the result is +9.8, and a deep cut comes back negative. On a tie the lower frequency
        // wins, because the comparison is strict.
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
        int style;                  // colour and dash pattern, one per position
        bool labelled;              // named on the plot itself (the boost, or a cut filter's only curve)
        std::vector<double> levels;
        int dashes = -1;            // a dash pattern of its own, 0 to 4 (else the style's)
        double sampleRate = rate;   // of the levels' bins
    };

    // Ten colours that stay apart in print and for most colour vision, and five dash
    // patterns; no two positions of a plot share both.
    juce::Colour curveColour (int style)
    {
        static const juce::uint32 palette[] { 0xff1f5fa8, 0xffd1495b, 0xff2e8b3a, 0xffe08a00, 0xff7b4fb0,
                                              0xff0f9bab, 0xff8c564b, 0xffd1479f, 0xff4d4d4d, 0xff8f9a10 };
        return juce::Colour (palette[style % 10]);
    }

    std::vector<float> curveDashes (int style)
    {
        switch (style % 5)
        {
            case 1:  return { 7.0f, 3.5f };
            case 2:  return { 8.0f, 3.0f, 2.0f, 3.0f };
            case 3:  return { 2.5f, 2.5f };
            case 4:  return { 12.0f, 3.0f, 2.0f, 3.0f, 2.0f, 3.0f };
            default: return {};
        }
    }

    void strokeCurve (juce::Graphics& g, const juce::Path& path, int style, int dashStyle = -1,
                      juce::Colour colour = juce::Colour())
    {
        if (dashStyle < 0)
            dashStyle = style;

        const juce::PathStrokeType stroke (dashStyle % 5 == 3 ? 2.0f : 1.7f);
        const auto dashes = curveDashes (dashStyle);
        g.setColour (colour.isTransparent() ? curveColour (style) : colour);

        if (dashes.empty())
        {
            g.strokePath (path, stroke);
            return;
        }

        juce::Path dashed;
        stroke.createDashedStroke (dashed, path, dashes.data(), (int) dashes.size());
        g.fillPath (dashed);
    }

    // A response plot: log frequency from 20 Hz to 20 kHz, level from -range to
    // +range dB, one legend entry per label and the labels written beside their
    // curves where they do not collide; below the entries, a key to dash patterns
    // that stand for something (name, pattern). Drawn at twice its size for print.
    juce::Image plot (const std::vector<Curve>& curves, const juce::String& title, double range,
                      const artwork::Fonts& fonts, const juce::String& legendTitle = "Position",
                      const std::vector<std::pair<juce::String, int>>& dashKey = {})
    {
        constexpr int width = 900, height = 400, scale = 2;
        juce::Image image (juce::Image::RGB, width * scale, height * scale, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        g.fillAll (juce::Colours::white);

        const juce::Rectangle<float> area (58.0f, 36.0f, 700.0f, 320.0f);
        const auto ink = juce::Colour (0xff303030), grid = juce::Colour (0xffdcdcdc);
        const auto xOf = [&] (double f) { return area.getX() + area.getWidth() * (float) (std::log10 (f / 20.0) / 3.0); };
        const auto yOf = [&] (double db) { return area.getCentreY() - area.getHeight() * 0.5f * (float) (db / range); };

        g.setColour (ink);
        g.setFont (fonts.bold (17.0f));
        g.drawText (title, juce::Rectangle<float> (area.getX(), 6.0f, area.getWidth(), 22.0f), juce::Justification::centredLeft);
        g.setFont (fonts.sans (14.0f));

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
            g.drawText (text, juce::Rectangle<float> (xOf (f) - 25.0f, area.getBottom() + 4.0f, 50.0f, 16.0f),
                        juce::Justification::centred);
        }

        const double step = range > 12.0 ? 6.0 : 3.0;

        for (double db = -range; db <= range + 0.001; db += step)
        {
            g.setColour (db == 0.0 ? ink.withAlpha (0.6f) : grid);
            g.drawHorizontalLine ((int) yOf (db), area.getX(), area.getRight());
            g.setColour (ink);
            g.drawText ((db > 0 ? "+" : "") + juce::String ((int) db), juce::Rectangle<float> (2.0f, yOf (db) - 8.0f, 50.0f, 16.0f),
                        juce::Justification::centredRight);
        }

        g.drawText ("Hz", juce::Rectangle<float> (area.getRight() - 30.0f, area.getBottom() + 21.0f, 30.0f, 16.0f),
                    juce::Justification::centredRight);
        g.drawText ("dB", juce::Rectangle<float> (2.0f, area.getY() - 22.0f, 50.0f, 16.0f), juce::Justification::centredRight);
        g.setColour (ink.withAlpha (0.5f));
        g.drawRect (area, 1.0f);

        const auto pointOf = [&] (const Curve& curve, size_t k)
        { return juce::Point<float> (xOf (binFrequency (k, curve.sampleRate)), yOf (juce::jlimit (-range * 1.2, range * 1.2, curve.levels[k]))); };

        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (area.toNearestInt());

            for (const auto& curve : curves)
            {
                juce::Path path;
                bool started = false;

                for (size_t k = 1; k < curve.levels.size(); ++k)
                {
                    const double f = binFrequency (k, curve.sampleRate);

                    if (f < 18.0 || f > 21000.0)
                        continue;

                    started ? path.lineTo (pointOf (curve, k)) : path.startNewSubPath (pointOf (curve, k));
                    started = true;
                }

                strokeCurve (g, path, curve.style, curve.dashes);
            }
        }

        // Each labelled curve named where it is most its own: at a peak's top, or
        // halfway up a shelf or down a cut filter's slope. A name that would cover
        // another moves further out, row by row; one that finds no room is left to
        // the legend.
        const auto labelFont = fonts.bold (13.0f);
        std::vector<juce::Rectangle<float>> taken;

        for (const auto& curve : curves)
        {
            if (! curve.labelled)
                continue;

            size_t top = 0;

            for (size_t k = 1; k < curve.levels.size(); ++k)
                if (binFrequency (k, curve.sampleRate) >= 20.0 && binFrequency (k, curve.sampleRate) <= 20000.0
                    && (top == 0 || std::abs (curve.levels[k]) > std::abs (curve.levels[top])))
                    top = k;

            size_t at = top;
            const double f = binFrequency (top, curve.sampleRate);

            if (f < 25.0 || f > 16000.0)
            {
                // A shelf or a cut: walk from the extreme towards the flat side to half of it.
                const double half = juce::jlimit (-range, range, curve.levels[top]) * 0.5;
                const int direction = f < 25.0 ? 1 : -1;

                for (size_t k = top; k > 1 && k + 1 < curve.levels.size(); k = (size_t) ((int) k + direction))
                    if (std::abs (curve.levels[k]) <= std::abs (half))
                    {
                        at = k;
                        break;
                    }
            }

            // Above a boost (below a cut) first; failing that, on the mirrored curve of the
            // same position, which the band's cut draws in the same style (a curve of the
            // same label on the same side is no mirror).
            bool hasMirror = false;

            for (const auto& other : curves)
                if (other.label == curve.label && ! other.labelled && at < other.levels.size()
                    && other.levels[at] * curve.levels[at] < 0.0)
                    hasMirror = true;

            const auto first = pointOf (curve, at);
            const juce::Point<float> mirrored (first.x, yOf (juce::jlimit (-range * 1.2, range * 1.2, -curve.levels[at])));
            const float w = labelFont.getStringWidthFloat (curve.label) + 6.0f, h = 15.0f;
            bool placedLabel = false;

            for (int attempt = 0; attempt < 8 && ! placedLabel; ++attempt)
            {
                const bool mirror = attempt >= 4;

                if (mirror && (! hasMirror || curve.levels[at] == 0.0))
                    break;

                const auto anchor = mirror ? mirrored : first;
                const bool above = (curve.levels[at] >= 0.0) != mirror;
                const int row = attempt % 4;
                const float offset = 4.0f + h * 0.5f + (float) row * (h + 1.0f);
                const auto wanted = juce::Rectangle<float> (w, h).withCentre ({ anchor.x, anchor.y + (above ? -offset : offset) });
                const auto box = wanted.constrainedWithin (area.reduced (2.0f));

                if (box.getY() != wanted.getY())
                    continue;

                bool clear = true;

                for (const auto& other : taken)
                    if (other.intersects (box))
                        clear = false;

                if (! clear)
                    continue;

                taken.push_back (box);
                placedLabel = true;

                if (row > 0)
                {
                    g.setColour (curveColour (curve.style).withAlpha (0.7f));
                    g.drawLine ({ anchor, { anchor.x, above ? box.getBottom() : box.getY() } }, 0.8f);
                }

                g.setColour (juce::Colours::white.withAlpha (0.88f));
                g.fillRoundedRectangle (box, 2.5f);
                g.setColour (curveColour (curve.style));
                g.setFont (labelFont);
                g.drawText (curve.label, box, juce::Justification::centred);
            }
        }

        // One legend entry per label, in order, in the curves' own styles.
        juce::StringArray seen;
        const float legendX = area.getRight() + 12.0f;
        float y = area.getY() + 2.0f;
        g.setColour (ink);
        g.setFont (fonts.bold (14.0f));
        g.drawText (legendTitle, juce::Rectangle<float> (legendX, y, 130.0f, 16.0f), juce::Justification::centredLeft);
        y += 22.0f;
        g.setFont (fonts.sans (14.0f));

        for (const auto& curve : curves)
        {
            if (seen.contains (curve.label))
                continue;

            seen.add (curve.label);
            juce::Path sample;
            sample.startNewSubPath (legendX, y + 7.0f);
            sample.lineTo (legendX + 30.0f, y + 7.0f);
            strokeCurve (g, sample, curve.style, curve.dashes);
            g.setColour (ink);
            g.drawText (curve.label, juce::Rectangle<float> (legendX + 36.0f, y, 96.0f, 14.0f),
                        juce::Justification::centredLeft);
            y += 20.0f;
        }

        y += 8.0f;

        for (const auto& [name, dashes] : dashKey)
        {
            juce::Path sample;
            sample.startNewSubPath (legendX, y + 7.0f);
            sample.lineTo (legendX + 30.0f, y + 7.0f);
            strokeCurve (g, sample, 0, dashes, ink);
            g.setColour (ink);
            g.drawText (name, juce::Rectangle<float> (legendX + 36.0f, y, 96.0f, 14.0f), juce::Justification::centredLeft);
            y += 20.0f;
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

    // The editor pictures' numbered callouts.
    enum class Side { top, bottom, left, right };

    // One number: the controls it points at (one line to each) and the margin it sits in.
    struct Callout
    {
        int number;
        std::vector<const char*> controls;
        Side side;
    };

    struct Product
    {
        const char* name;
        const ProductInfo& info;
        const layout::EditorLayout& layout;
        std::vector<Band> bands;
        std::vector<Callout> callouts;         // placed in this order
        // Empty until main loads the plug-in; drawBand and drawEditor use it without a test.
        std::unique_ptr<juce::AudioPluginInstance> plugin;
    };

    // Finds a parameter by its exact name. An unknown name is a mistake in the band table: it
    // stops a debug build at the assertion, while a release build goes on with the first row. The
    // table must not be empty.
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

        // steps is the highest position, so there are steps + 1 of them, and it must be at least 1
        // because the values are divided by it. With steps = 4 the values are 0, 0.25, 0.5, 0.75
        // and 1.
        for (int p = 0; p <= r.steps; ++p)
        {
            // If there are fewer labels than positions, the last label serves for the rest.
            const auto label = juce::String (r.labels[(size_t) juce::jmin (p, (int) r.labels.size() - 1)].label);

            // Off has no response to draw. The value still comes from p, so leaving a position out
            // does not shift the others.
            if (label != "Off")
                result.push_back ({ (float) ((double) p / r.steps), label });
        }

        return result;
    }

    // Encodes in memory and writes only if that worked; false covers both kinds of failure.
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

                curves.push_back ({ label, colour, gain == 1.0f, response (*product.plugin, product.info, settings) });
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

    // The top of the band at 44.1 kHz, where the sections' curves are cramped against
    // half the rate: each setting as it plays there, and with High accuracy. The
    // legend names them: the curves part where they end, at the plot's right edge,
    // where a name would cover them.
    constexpr double accuracyRate = 44100.0;

    bool drawHighAccuracy (Product& product, const juce::File& out, const artwork::Fonts& fonts)
    {
        const bool q7 = juce::String (product.name) == "ORVO-Q7";
        const std::vector<std::pair<const char*, Settings>> settings = q7
            ? std::vector<std::pair<const char*, Settings>> {
                  { "15 kHz peak", { { "highFreq", 1.0f }, { "highShelfPeak", 1.0f }, { "highGain", 1.0f } } },
                  { "8.2 kHz mid", { { "highMidFreq", 1.0f }, { "highMidQ", 1.0f }, { "highMidGain", 1.0f } } },
                  { "18 kHz cut", { { "highCutFreq", 0.8f } } } }
            : std::vector<std::pair<const char*, Settings>> {
                  { "16 kHz shelf", { { "highFreq", 1.0f }, { "highGain", 1.0f } } },
                  { "18 kHz cut", { { "highCutFreq", 0.8f } } } };

        std::vector<Curve> curves;
        int colour = 0;

        for (const auto& [label, values] : settings)
        {
            for (bool high : { true, false })
                curves.push_back ({ label, colour, false, response (*product.plugin, product.info, values, accuracyRate, high),
                                    high ? 0 : 1, accuracyRate });

            ++colour;
        }

        // Leave the instance as every other figure expects it.
        response (*product.plugin, product.info, {});

        const auto title = juce::String (product.name) + " top bands at 44.1 kHz, standard and High Accuracy";
        return writePng (plot (curves, title, 24.0, fonts, "Setting", { { "High Accuracy", 0 }, { "Standard", 1 } }),
                         out.getChildFile ("figures").getChildFile (juce::String (q7 ? "q7" : "q3") + "-high-accuracy.png"));
    }

    //==============================================================================
    // The editor pictures: the window opened at 200 %, so that every pixel of the
    // artwork's 2× pictures is printed, framed by margins that hold the numbered
    // callouts. A thin leader line runs from each number to its control; numbers
    // never sit on the panel.
    constexpr int shotScale = 2;                   // pixels of the picture per pixel of the 800 × 300 layout
    constexpr float band = 34.0f;                  // margin around the editor holding the numbers, layout pixels
    constexpr float numberRadius = 10.5f;
    const juce::Colour calloutColour (0xffd04a02);

    // Where a leader line ends on a control: on the rim of a knob's body (knobs and
    // rotary switches), or just inside the edge of a button or field.
    struct Target
    {
        juce::Point<float> centre;
        float radius = 0.0f;                       // 0 for a rectangle
        juce::Rectangle<float> box;

        juce::Point<float> end (juce::Point<float> from) const
        {
            const auto d = from - centre;
            const auto length = std::hypot (d.x, d.y);

            if (length < 1.0f)
                return centre;

            const auto u = d / length;

            if (radius > 0.0f)
                return centre + u * (radius - 2.0f);

            // Where the line towards the centre enters the rectangle, 2 px inside.
            const auto half = box.reduced (2.0f);
            const float tx = std::abs (u.x) > 1e-4f ? (half.getWidth() * 0.5f) / std::abs (u.x) : 1e9f;
            const float ty = std::abs (u.y) > 1e-4f ? (half.getHeight() * 0.5f) / std::abs (u.y) : 1e9f;
            return centre + u * juce::jmin (tx, ty);
        }
    };

    std::optional<Target> targetOf (const layout::EditorLayout& layout, const char* name)
    {
        const auto* child = layout.child (name);

        if (child == nullptr)
            return std::nullopt;

        const juce::Rectangle<float> bounds ((float) child->bounds.x, (float) child->bounds.y,
                                             (float) child->bounds.w, (float) child->bounds.h);
        Target t;
        t.box = bounds;
        t.centre = bounds.getCentre();

        if (child->widget == layout::Widget::knob)
        {
            t.radius = 0.42f * juce::jmin (bounds.getWidth(), bounds.getHeight());
        }
        else if (child->widget == layout::Widget::steppedKnob)
        {
            // The switch's body sits in the middle of its strip, inside the ring of printed positions.
            const auto& a = child->knobArea;
            t.centre = juce::Rectangle<float> (bounds.getX() + (float) a.x, bounds.getY() + (float) a.y,
                                               (float) a.w, (float) a.h).getCentre();
            t.radius = 19.0f;
        }

        return t;
    }

    // How much printed ink (labels, edges of controls) a line would cross on the
    // picture: the picture's contrast sampled along it, leaving out the stretch next
    // to its end, where it meets the control's own edge.
    struct InkMap
    {
        explicit InkMap (const juce::Image& shot) : width (shot.getWidth()), height (shot.getHeight()), ink ((size_t) (width * height))
        {
            const juce::Image::BitmapData data (shot, juce::Image::BitmapData::readOnly);
            std::vector<float> luma ((size_t) (width * height));

            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    luma[(size_t) (y * width + x)] = data.getPixelColour (x, y).getPerceivedBrightness();

            for (int y = 1; y < height - 1; ++y)
                for (int x = 1; x < width - 1; ++x)
                {
                    const auto at = [&] (int dx, int dy) { return luma[(size_t) ((y + dy) * width + x + dx)]; };
                    const float g = std::abs (at (1, 0) - at (-1, 0)) + std::abs (at (0, 1) - at (0, -1));
                    ink[(size_t) (y * width + x)] = g > 0.12f ? 1.0f : 0.0f;
                }
        }

        // Along a line in layout pixels; the part outside the picture counts nothing.
        float along (juce::Point<float> from, juce::Point<float> to, float spareAtEnd) const
        {
            const auto length = from.getDistanceFrom (to);
            float sum = 0.0f;

            for (float s = 0.0f; s < length - spareAtEnd; s += 0.5f)
            {
                const auto p = (from + (to - from) * (s / length)) * (float) shotScale;
                const int x = (int) p.x, y = (int) p.y;

                // A little width: the line and its white casing.
                for (int dx = -2; dx <= 2; ++dx)
                    if (x + dx > 0 && x + dx < width - 1 && y > 0 && y < height - 1)
                        sum += ink[(size_t) (y * width + x + dx)];
            }

            return sum;
        }

        int width, height;
        std::vector<float> ink;
    };

    juce::Point<float> numberCentre (Side side, float along)
    {
        switch (side)
        {
            case Side::top:    return { along, -band * 0.5f };
            case Side::bottom: return { along, 300.0f + band * 0.5f };
            case Side::left:   return { -band * 0.5f, along };
            case Side::right:  return { 800.0f + band * 0.5f, along };
        }

        return {};
    }

    bool segmentsCross (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d)
    {
        const auto cross = [] (juce::Point<float> o, juce::Point<float> p, juce::Point<float> q)
        { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
        return cross (a, b, c) * cross (a, b, d) < 0.0f && cross (c, d, a) * cross (c, d, b) < 0.0f;
    }

    struct Placed
    {
        int number;
        juce::Point<float> centre;
        std::vector<std::pair<juce::Point<float>, juce::Point<float>>> lines;   // from the number's rim to the control
    };

    // Each number goes where its lines cross the least printed ink, kept clear of the
    // numbers and lines placed before it (in the product's order).
    std::vector<Placed> placeCallouts (const std::vector<Callout>& callouts, const layout::EditorLayout& layout,
                                       const InkMap& ink, juce::String& error)
    {
        std::vector<Placed> placed;

        for (const auto& callout : callouts)
        {
            std::vector<Target> targets;

            for (const auto* name : callout.controls)
            {
                const auto t = targetOf (layout, name);

                if (! t.has_value())
                {
                    error = juce::String ("no control ") + name;
                    return {};
                }

                targets.push_back (*t);
            }

            auto middle = juce::Point<float>();

            for (const auto& t : targets)
                middle += t.centre / (float) targets.size();

            const bool horizontal = callout.side == Side::top || callout.side == Side::bottom;
            const float natural = horizontal ? middle.x : middle.y;
            const float lowest = horizontal ? numberRadius - band + 2.0f : numberRadius - band + 2.0f;
            const float highest = horizontal ? 800.0f + band - numberRadius - 2.0f : 300.0f + band - numberRadius - 2.0f;

            float bestCost = std::numeric_limits<float>::max();
            Placed best { callout.number, {}, {} };

            for (float along = juce::jmax (lowest, natural - 90.0f); along <= juce::jmin (highest, natural + 90.0f); along += 1.0f)
            {
                Placed candidate { callout.number, numberCentre (callout.side, along), {} };
                float cost = 0.3f * std::abs (along - natural);      // a preference for lines straight across
                bool blocked = false;

                for (const auto& other : placed)
                    if (other.centre.getDistanceFrom (candidate.centre) < 2.0f * numberRadius + 5.0f)
                        blocked = true;

                if (blocked)
                    continue;

                for (const auto& t : targets)
                {
                    const auto end = t.end (candidate.centre);
                    const auto start = candidate.centre + (end - candidate.centre) / candidate.centre.getDistanceFrom (end) * numberRadius;
                    cost += ink.along (start, end, t.radius > 0.0f ? 9.0f : 3.0f);
                    cost += 0.01f * start.getDistanceFrom (end);

                    for (const auto& other : placed)
                        for (const auto& [a, b] : other.lines)
                            if (segmentsCross (start, end, a, b))
                                cost += 1000.0f;

                    candidate.lines.push_back ({ start, end });
                }

                if (cost < bestCost)
                {
                    bestCost = cost;
                    best = candidate;
                }
            }

            if (best.lines.empty())
            {
                error = "no room for callout " + juce::String (callout.number);
                return {};
            }

            placed.push_back (best);
        }

        return placed;
    }

    // The editor as the user first sees it, with numbered callouts around it.
    bool drawEditor (Product& product, const juce::File& out, const artwork::Fonts& fonts, juce::String& error)
    {
        applySettings (*product.plugin, product.info, {});
        const auto shot = host::captureEditor (*product.plugin, std::nullopt, error);

        if (! shot.isValid())
            return false;

        if (shot.getWidth() != 800 * shotScale || shot.getHeight() != 300 * shotScale)
        {
            error = "the editor opened at " + juce::String (shot.getWidth()) + " x " + juce::String (shot.getHeight())
                  + " pixels, not at 200 %";
            return false;
        }

        const InkMap ink (shot);
        const auto placed = placeCallouts (product.callouts, product.layout, ink, error);

        if (placed.empty())
            return false;

        juce::Image image (juce::Image::RGB, (int) (800 + 2 * band) * shotScale, (int) (300 + 2 * band) * shotScale, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        g.drawImageAt (shot, (int) band * shotScale, (int) band * shotScale);
        g.addTransform (juce::AffineTransform::scale ((float) shotScale).translated (band * shotScale, band * shotScale));

        // Lines first, each in a light casing so that it reads on light and dark panels.
        for (const auto& p : placed)
            for (const auto& [a, b] : p.lines)
            {
                g.setColour (juce::Colours::white.withAlpha (0.85f));
                g.drawLine ({ a, b }, 2.6f);
                g.fillEllipse (juce::Rectangle<float> (5.6f, 5.6f).withCentre (b));
            }

        for (const auto& p : placed)
            for (const auto& [a, b] : p.lines)
            {
                g.setColour (calloutColour);
                g.drawLine ({ a, b }, 1.1f);
                g.fillEllipse (juce::Rectangle<float> (3.6f, 3.6f).withCentre (b));
            }

        for (const auto& p : placed)
        {
            const auto dot = juce::Rectangle<float> (2.0f * numberRadius, 2.0f * numberRadius).withCentre (p.centre);
            g.setColour (calloutColour);
            g.fillEllipse (dot);
            artwork::drawCentredCaps (g, juce::String (p.number), fonts.bold (11.5f), dot, juce::Colours::white);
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

    // The editors read their zoom from the user's config folder: this process gets
    // one of its own, with both products at 200 %, for as long as it runs.
    const juce::TemporaryFile configFolder ("orvo-manual-config");
    const juce::ScopeGuard removeConfig { [&configFolder] { configFolder.getFile().deleteRecursively(); } };
    setenv ("XDG_CONFIG_HOME", configFolder.getFile().getFullPathName().toRawUTF8(), 1);

    for (const auto* info : { &orvo_q3::productInfo(), &orvo_q7::productInfo() })
        if (! persistence::writeEditorZoom (*info, 100 * shotScale))
        {
            std::cerr << "orvo-manual-figures: cannot write the zoom into " << configFolder.getFile().getFullPathName() << "\n";
            return 1;
        }

    Product products[] {
        { "ORVO-Q3", orvo_q3::productInfo(), orvo_q3::editorLayout(),
          { { "q3-lowcut", "ORVO-Q3 low cut", "lowCutFreq", nullptr, {}, 24.0 },
            { "q3-low", "ORVO-Q3 low band, full boost and cut", "lowFreq", "lowGain", {}, 24.0 },
            { "q3-mid-broad", "ORVO-Q3 mid band, broad", "midFreq", "midGain", { { "midQ", 0.0f } }, 24.0 },
            { "q3-mid-narrow", "ORVO-Q3 mid band, narrow", "midFreq", "midGain", { { "midQ", 1.0f } }, 24.0 },
            { "q3-high", "ORVO-Q3 high band, full boost and cut", "highFreq", "highGain", {}, 24.0 },
            { "q3-highcut", "ORVO-Q3 high cut", "highCutFreq", nullptr, {}, 24.0 } },
          { { 18, { "aboutShowButton_" }, Side::top }, { 1, { "fileButton_" }, Side::top },
            { 3, { "presetDecButton_" }, Side::top }, { 3, { "presetIncButton_" }, Side::top },
            { 4, { "abButton_" }, Side::top }, { 5, { "abCopyButton_" }, Side::top }, { 6, { "bypassButton_" }, Side::top },
            { 7, { "phaseButton_" }, Side::left }, { 8, { "lowCut_" }, Side::left },
            { 17, { "outputKnob_" }, Side::right }, { 16, { "highCut_" }, Side::right },
            { 9, { "low_" }, Side::top }, { 11, { "mid_" }, Side::top }, { 14, { "high_" }, Side::top },
            { 2, { "presetMenu_" }, Side::top },
            { 12, { "midBroadButton_" }, Side::bottom }, { 10, { "lowKnob_" }, Side::bottom },
            { 13, { "midLowGainKnob_" }, Side::bottom }, { 15, { "highGainKnob_" }, Side::bottom } },
          nullptr },
        { "ORVO-Q7", orvo_q7::productInfo(), orvo_q7::editorLayout(),
          { { "q7-lowcut", "ORVO-Q7 low cut", "lowCutFreq", nullptr, {}, 24.0 },
            { "q7-low-shelf", "ORVO-Q7 low band, shelf", "lowFreq", "lowGain", { { "lowShelfPeak", 0.0f } }, 24.0 },
            { "q7-low-peak", "ORVO-Q7 low band, peak", "lowFreq", "lowGain", { { "lowShelfPeak", 1.0f } }, 24.0 },
            { "q7-lowmid-broad", "ORVO-Q7 low-mid band, broad", "lowMidFreq", "lowMidGain", { { "lowMidQ", 0.0f } }, 24.0 },
            { "q7-lowmid-narrow", "ORVO-Q7 low-mid band, narrow", "lowMidFreq", "lowMidGain", { { "lowMidQ", 1.0f } }, 24.0 },
            { "q7-highmid-broad", "ORVO-Q7 high-mid band, broad", "highMidFreq", "highMidGain", { { "highMidQ", 0.0f } }, 24.0 },
            { "q7-highmid-narrow", "ORVO-Q7 high-mid band, narrow", "highMidFreq", "highMidGain", { { "highMidQ", 1.0f } }, 24.0 },
            { "q7-high-shelf", "ORVO-Q7 high band, shelf", "highFreq", "highGain", { { "highShelfPeak", 0.0f } }, 24.0 },
            { "q7-high-peak", "ORVO-Q7 high band, peak", "highFreq", "highGain", { { "highShelfPeak", 1.0f } }, 24.0 },
            { "q7-highcut", "ORVO-Q7 high cut", "highCutFreq", nullptr, {}, 24.0 } },
          { { 23, { "aboutShowButton_" }, Side::top }, { 1, { "fileButton_" }, Side::top },
            { 3, { "presetDecButton_" }, Side::top }, { 3, { "presetIncButton_" }, Side::top },
            { 4, { "abButton_" }, Side::top }, { 5, { "abCopyButton_" }, Side::top }, { 6, { "bypassButton_" }, Side::top },
            { 7, { "phaseButton_" }, Side::left }, { 8, { "lowCut_" }, Side::left },
            { 22, { "outputKnob_" }, Side::right }, { 21, { "highCut_" }, Side::right },
            { 9, { "low_" }, Side::top }, { 12, { "midLow_" }, Side::top }, { 15, { "midHigh_" }, Side::top },
            { 18, { "high_" }, Side::top }, { 2, { "presetMenu_" }, Side::top },
            { 11, { "lowKnob_" }, Side::bottom }, { 14, { "midLowGainKnob_" }, Side::bottom },
            { 17, { "midHighGainKnob_" }, Side::bottom }, { 20, { "highGainKnob_" }, Side::bottom },
            { 10, { "lowPeakButton_" }, Side::bottom }, { 13, { "midLowBroadButton_" }, Side::bottom },
            { 16, { "midHighBroadButton_" }, Side::bottom }, { 19, { "highPeakButton_" }, Side::bottom } },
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

        if (! drawHighAccuracy (product, out, fonts))
        {
            std::cerr << "orvo-manual-figures: cannot write the high-accuracy figure into " << out.getFullPathName() << "\n";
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
