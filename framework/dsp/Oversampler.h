#pragma once

#include <vector>

// One doubling of the rate: a linear-phase half-band low-pass, windowed (Kaiser),
// run polyphase, so that up-sampling filters only the frames it makes and
// down-sampling only the frames it keeps. Half the taps of a half-band filter are
// zero and the rest are symmetric, so a frame of the higher rate costs a quarter of
// the filter's length in multiplies.
class HalfbandStage
{
public:
    // Flat up to passEdge Hz, at least stopDecibels down from inputRate - passEdge
    // up (images of the band up-sampling makes, aliases down-sampling would fold
    // back). evenDelay asks for an even delay, so that two stages above this one
    // still add up to whole frames of the lowest rate. Allocates.
    void design (double inputRate, double passEdge, double stopDecibels, bool evenDelay,
                 int maxInputFrames, int numChannels);

    void reset();

    // n frames in, 2n out; n at most maxInputFrames.
    void up (int channel, const float* in, int n, float* out) noexcept;
    // 2n frames in, n out.
    void down (int channel, const float* in, int n, float* out) noexcept;

    // The centre's delay for a design, without designing.
    static int delayFor (double inputRate, double passEdge, double stopDecibels, bool evenDelay);

private:
    struct Channel
    {
        std::vector<float> upHistory, downTaps, downCentre;
    };

    int centre = 0;                      // the centre tap's index: the filter's delay
    int tapsPhase = 0;                   // 0 or 1: the phase of the higher rate the taps make
    int centreShift = 0;                 // down: how far back the centre's frame lies
    std::vector<float> taps, doubledTaps;
    std::vector<float> scratch;
    std::vector<Channel> channels;
};

// The sections' rate raised by 2 or 4 and brought back: the host's frames are
// up-sampled, filtered by sections running at the higher rate, and down-sampled.
// Linear phase, so the only thing the resampling adds to the sections' own response
// is a whole number of frames of delay, which the host compensates: the analogue
// phase response stays as the sections make it, and a copy of the track summed with
// the plug-in's output still lines up.
class Oversampler
{
public:
    // 4 below 88.2 kHz, 2 up to 96 kHz, 1 above: a section at 176.4 kHz or more is
    // on its labels up to 20 kHz without help.
    static int factorForRate (double hostRate);

    // The delay the resampling adds at this host rate, in host frames (0 at factor 1).
    static int latencyForRate (double hostRate);

    // Allocates; maxHostFrames is the most any one call passes.
    void prepare (double hostRate, int maxHostFrames, int numChannels);

    int factor() const                   { return factor_; }
    int latency() const                  { return latency_; }
    int maxHostFrames() const            { return maxFrames; }

    void reset();

    // n host frames to factor·n frames of the higher rate, and back.
    void up (int channel, const float* in, int n, float* out) noexcept;
    void down (int channel, const float* in, int n, float* out) noexcept;

private:
    int factor_ = 1, latency_ = 0, maxFrames = 0;
    HalfbandStage lower, upper;          // host rate to twice it; twice to four times
    std::vector<float> middle;
};
