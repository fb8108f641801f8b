#include "FilterResponse.h"
#include "ResamplerResponse.h"

#include "orvo-q3/sections/HighCut.h"
#include "orvo-q3/sections/HighLow.h"
#include "orvo-q3/sections/LowCut.h"
#include "orvo-q3/sections/Mid.h"
#include "orvo-q7/sections/HighCut.h"
#include "orvo-q7/sections/LowCut.h"
#include "orvo-q7/sections/MidBand.h"
#include "orvo-q7/sections/ShelfPeakBand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Every section at every extreme setting, against its analogue network (the values of
// the highest rate band): at the host's rate, and with high accuracy, that is at four
// times the host's rate and through the resampler there and back. What the resampler
// adds beyond its own response (images folded back) is 100 dB down (its own tests
// hold it there), so its response measured once multiplies the section's.
namespace
{
    using filter_response::pi;

    // dB at a frequency of the section's own rate.
    using Response = std::function<double (double)>;
    // A section at one setting, built at a rate.
    using Setting = std::function<Response (float)>;

    template <typename S, typename Configure>
    Setting setting (Configure configure)
    {
        return [configure] (float rate)
        {
            auto s = std::make_shared<S>();
            s->setSampleRate (rate);
            s->reset();
            configure (*s);
            s->updateCoefficients();
            return Response ([s] (double f) { return filter_response::targetDb (*s, f) + 20.0 * std::log10 (s->outputGain); });
        };
    }

    struct Row
    {
        std::string name;
        double tolerance;                // with high accuracy, up to 20 kHz
        double plainAtLeast;             // the plain path's worst is at least this at 44.1 and 48 kHz (0: no claim)
        std::vector<Setting> settings;
    };

    template <typename S>
    std::vector<Setting> cuts (std::initializer_list<float> positions)
    {
        std::vector<Setting> v;

        for (float p : positions)
            v.push_back (setting<S> ([p] (S& s) { s.cutPosition = p; }));

        return v;
    }

    // Bands with a frequency switch (position 0 is "Off"), a two-way switch and a gain.
    template <typename S, typename Apply>
    std::vector<Setting> bands (int lastPosition, Apply apply)
    {
        std::vector<Setting> v;

        for (int p = 1; p <= lastPosition; ++p)
            for (float two : { 0.0f, 1.0f })
                for (float gain : { 0.0f, 1.0f })
                    v.push_back (setting<S> ([=] (S& s) { apply (s, (float) p / (float) lastPosition, two, gain); }));

        return v;
    }

    std::vector<Setting> q3Shelves()
    {
        std::vector<Setting> v;
        const float highs[] { 0.0f, 1.0f / 3, 2.0f / 3, 1.0f }, lows[] { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };

        for (float high : highs)
            for (float low : lows)
                for (float highGain : high > 0.0f ? std::vector<float> { 0.0f, 1.0f } : std::vector<float> { 0.5f })
                    for (float lowGain : low > 0.0f ? std::vector<float> { 0.0f, 1.0f } : std::vector<float> { 0.5f })
                        if (high > 0.0f || low > 0.0f)
                            v.push_back (setting<orvo_q3::HighLow> ([=] (orvo_q3::HighLow& s)
                                { s.highFreq = high; s.highGain = highGain; s.lowFreq = low; s.lowGain = lowGain; }));

        return v;
    }

    const std::vector<Row>& rows()
    {
        const auto shelfPeak = [] (orvo_q7::ShelfPeakBand& s, float p, float peak, float g) { s.freqPosition = p; s.shelfPeak = peak; s.gain = g; };
        const auto mid = [] (orvo_q7::MidBand& s, float p, float narrow, float g) { s.freqPosition = p; s.qSwitch = narrow; s.gain = g; };

        static const std::vector<Row> all {
            { "ORVO-Q3 high cut", 1.5, 20.0, cuts<orvo_q3::HighCut> ({ 0.0f, 0.2f, 0.4f, 0.6f, 0.8f }) },
            { "ORVO-Q3 high/low shelves", 0.5, 3.0, q3Shelves() },
            { "ORVO-Q3 mid", 0.5, 3.0, bands<orvo_q3::Mid> (6, [] (orvo_q3::Mid& s, float p, float q, float g) { s.midFreq = p; s.midQ = q; s.midGain = g; }) },
            { "ORVO-Q3 low cut", 0.5, 0.0, cuts<orvo_q3::LowCut> ({ 0.25f, 0.5f, 0.75f, 1.0f }) },
            { "ORVO-Q7 high cut", 1.5, 20.0, cuts<orvo_q7::HighCut> ({ 0.0f, 0.2f, 0.4f, 0.6f, 0.8f }) },
            { "ORVO-Q7 high band", 0.5, 5.0, bands<orvo_q7::High> (5, shelfPeak) },
            { "ORVO-Q7 high-mid", 0.5, 3.0, bands<orvo_q7::HighMid> (10, mid) },
            { "ORVO-Q7 low-mid", 0.5, 0.0, bands<orvo_q7::LowMid> (10, mid) },
            { "ORVO-Q7 low band", 0.5, 0.0, bands<orvo_q7::Low> (5, shelfPeak) },
            { "ORVO-Q7 low cut", 0.5, 0.0, cuts<orvo_q7::LowCut> ({ 0.2f, 0.4f, 0.6f, 0.8f, 1.0f }) },
        };

        return all;
    }

    const double hostRates[] { 44100.0, 48000.0 };
    constexpr float analogueRate = 192000.0f;   // any rate of the highest band

    std::vector<double> frequencies()
    {
        std::vector<double> v;

        for (int i = 0; i < 300; ++i)
            v.push_back (20.0 * std::pow (1000.0, i / 299.0));

        return v;
    }

    // Per setting, the worst error in dB over the band.
    struct Errors { std::vector<double> plain, high; };

    struct Measured
    {
        std::map<std::pair<size_t, double>, Errors> errors;   // by row and host rate
    };

    const Measured& measured()
    {
        static const Measured m = []
        {
            Measured result;
            const auto band = frequencies();

            for (double rate : hostRates)
            {
                const auto ir = resampler_response::roundTripImpulse (rate, 1024);
                std::vector<double> resamplerDb;

                for (double f : band)
                    resamplerDb.push_back (resampler_response::magnitudeDb (ir, f, rate));

                const float high = (float) (Oversampler::factorForRate (rate) * rate);

                for (size_t r = 0; r < rows().size(); ++r)
                {
                    auto& e = result.errors[{ r, rate }];

                    for (const auto& s : rows()[r].settings)
                    {
                        const auto analogue = s (analogueRate), plain = s ((float) rate), fast = s (high);
                        double worstPlain = 0.0, worstHigh = 0.0;

                        for (size_t i = 0; i < band.size(); ++i)
                        {
                            const double f = band[i];
                            const double reference = analogue (analogueRate / pi * std::atan (pi * f / analogueRate));
                            worstPlain = std::max (worstPlain, std::abs (plain (f) - reference));
                            worstHigh = std::max (worstHigh, std::abs (fast (f) + resamplerDb[i] - reference));
                        }

                        e.plain.push_back (worstPlain);
                        e.high.push_back (worstHigh);
                    }
                }
            }

            return result;
        }();

        return m;
    }

    double worst (const std::vector<double>& v) { return *std::max_element (v.begin(), v.end()); }

    double median (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }

    std::string cell (const std::vector<double>& v)
    {
        char text[64];
        std::snprintf (text, sizeof text, "%.2f / %.2f", worst (v), median (v));
        return text;
    }
}

TEST (HighAccuracyCurves, EverySettingFollowsTheAnalogueCurveUpTo20kHz)
{
    std::ostringstream table;
    table << "| section | settings | 44.1 kHz | 44.1 kHz, high accuracy | 48 kHz | 48 kHz, high accuracy |\n"
          << "|---|---|---|---|---|---|\n";

    for (size_t r = 0; r < rows().size(); ++r)
    {
        const auto& row = rows()[r];
        table << "| " << row.name << " | " << row.settings.size();

        for (double rate : hostRates)
        {
            const auto& e = measured().errors.at ({ r, rate });
            table << " | " << cell (e.plain) << " | " << cell (e.high);
            EXPECT_LT (worst (e.high), row.tolerance) << row.name << " at " << rate;
        }

        table << " |\n";
    }

    std::cout << "Worst / median over the settings of each one's worst error in dB, 20 Hz-20 kHz:\n" << table.str();
    RecordProperty ("errors", table.str());
}

// The figures above mean something only if the measure sees what the plain path gets
// wrong at the top of the band, and finds it right where the band is low.
TEST (HighAccuracyCurves, ThePlainPathMissesTheTopOfTheBandOnly)
{
    for (size_t r = 0; r < rows().size(); ++r)
    {
        const auto& row = rows()[r];

        for (double rate : hostRates)
        {
            const double plain = worst (measured().errors.at ({ r, rate }).plain);

            if (row.plainAtLeast > 0.0)
                EXPECT_GT (plain, row.plainAtLeast) << row.name << " at " << rate;
            else
                EXPECT_LT (plain, row.tolerance) << row.name << " at " << rate;
        }
    }
}
