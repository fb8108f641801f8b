#include "processor/EqualizerProcessor.h"

#include "dsp/RateTables.h"
#include "processor/HostParameter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // Host frames the raised rate is worked in at a time: long enough that a
    // section chain's fixed cost per call is small, short enough for the cache.
    constexpr int highAccuracyChunk = 512;
}

EqualizerProcessor::EqualizerProcessor (const ProductInfo& info, SectionRack& sections)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      product (info),
      rack (sections),
      sectionParameters ((size_t) info.numSections),
      moveOfParameter ((size_t) info.numParameters(), -1),
      currentValues ((size_t) info.numParameters()),
      appliedValues ((size_t) info.numParameters())
{
    const auto defaultPath = juce::String ("Init") + product.presetExtension;

    for (auto& p : programs)
    {
        p = std::make_unique<ProgramSlot> (numParameters());

        for (int c = 0; c < 2; ++c)
        {
            p->setPresetPath (c, defaultPath);

            for (int i = 0; i < numParameters(); ++i)
                p->setValue (c, i, row (i).defaultValue);
        }
    }

    for (int i = 0; i < numParameters(); ++i)
    {
        const auto& s = row (i);
        currentValues[(size_t) i] = appliedValues[(size_t) i] = s.defaultValue;

        if (s.section >= 0)
            sectionParameters[(size_t) s.section].push_back (i);

        if (s.kind == ParameterKind::stepped)
        {
            SwitchMove move;
            move.parameter = i;
            move.steps = s.steps;
            move.singlePrecision = s.singlePrecisionRounding;
            moveOfParameter[(size_t) i] = (int) moves.size();
            moves.push_back (move);
        }

        addParameter (new HostParameter (*this, i, s.name));
    }

    if (wrapperType == wrapperType_VST3)
        hostBypass = std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "hostBypass", 1 }, "Host Bypass", false);

    startTimer (50);
}

juce::AudioProcessorParameter* EqualizerProcessor::getBypassParameter() const
{
    return hostBypass.get();
}

EqualizerProcessor::~EqualizerProcessor()
{
    stopTimer();
}

const juce::String EqualizerProcessor::getName() const
{
    return product.processorName;
}

//==============================================================================
void EqualizerProcessor::prepareToPlay (double sampleRate, int)
{
    processedSincePrepare = false;
    const auto rate = (float) sampleRate;
    volumeRamp.length = rampLengthForRate (rate);
    phaseRamp.length = volumeRamp.length / 2;
    volumeRamp.counter = volumeRamp.length;
    phaseRamp.counter = phaseRamp.length;
    stepSpacing = juce::jmax (1, (int) std::lround (0.05 * sampleRate));

    for (int s = 0; s < product.numSections; ++s)
        rack.section (s).setSampleRate (rate);

    prepareHighAccuracy (sampleRate);
    applyAllSettings();
}

// Everything the raised rate needs is made here, whether or not the setting is on,
// so that the audio thread can change path at any time without allocating.
void EqualizerProcessor::prepareHighAccuracy (double sampleRate)
{
    preparedRate = sampleRate;
    oversampler.prepare (sampleRate, highAccuracyChunk, 2);
    const int factor = oversampler.factor();

    if (factor > 1 && highRack == nullptr)
        highRack = createSectionRack();

    if (highRack != nullptr && factor > 1)
    {
        for (int s = 0; s < product.numSections; ++s)
            highRack->section (s).setSampleRate ((float) (sampleRate * factor));

        for (int c = 0; c < 2; ++c)
        {
            baseBuffer[(size_t) c].assign ((size_t) highAccuracyChunk, 0.0f);
            highBuffer[(size_t) c].assign ((size_t) (factor * highAccuracyChunk), 0.0f);
            latencyDelay[(size_t) c].assign ((size_t) juce::jmax (1, oversampler.latency()), 0.0f);
        }
    }

    latencyDelayPosition = 0;
    fadeLength = juce::jmax (1, (int) std::lround (pathCrossfadeSeconds * sampleRate));
    settleLength = (int) std::lround (pathSettleSeconds * sampleRate);
    highActive = highAccuracyWanted.load() && highAccuracyAvailable();
    changingPath = false;
    setLatencySamples (highAccuracyWanted.load() ? highAccuracyLatency() : 0);
}

bool EqualizerProcessor::highAccuracyAvailable() const noexcept
{
    return highRack != nullptr && oversampler.factor() > 1;
}

int EqualizerProcessor::highAccuracyLatency() const
{
    return Oversampler::latencyForRate (preparedRate.load());
}

void EqualizerProcessor::setHighAccuracy (bool on)
{
    if (highAccuracyWanted.exchange (on) != on)
        setLatencySamples (on ? highAccuracyLatency() : 0);
}

void EqualizerProcessor::applyAllSettings()
{
    // Everything below is reloaded from the current values, so requests made before
    // this point are answered by it. The switches then stand on their values: a move
    // still in flight would drag a section back to its old position and walk it
    // forward again. Runs on the audio thread or while none runs.
    dirtySections = 0;
    requestedMoves = 0;
    movingSwitches = 0;
    changingPath = false;

    // Each value is read once, for both its section and its applied value: a value
    // set in between then differs from the applied one and is taken as a change.
    for (int i = 0; i < numParameters(); ++i)
        appliedValues[(size_t) i] = currentValues[(size_t) i].load();

    auto& heard = highActive ? *highRack : rack;

    for (int s : product.applyOrder)
    {
        auto& section = heard.section (s);
        section.reset();

        for (int i : sectionParameters[(size_t) s])
            heard.setting (i) = appliedValues[(size_t) i].load();

        section.updateCoefficients();
    }

    if (highActive)
        oversampler.reset();

    phaseRamp.snap (phaseTarget());
    volumeRamp.snap (volumeTarget());
}

bool EqualizerProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();

    return (in == stereo && out == stereo) || (in == mono && out == stereo) || (in == mono && out == mono);
}

float EqualizerProcessor::phaseTarget() const
{
    return currentValues[(size_t) product.phaseIndex].load() > 0.0f ? -1.0f : 1.0f;
}

float EqualizerProcessor::volumeTarget() const
{
    const double v = currentValues[(size_t) product.outputIndex].load();
    return dbToGain ((float) (v * 40.0 - 20.0));
}

void EqualizerProcessor::applyPendingSectionUpdates() noexcept
{
    // Most blocks find nothing to do: a plain load is cheaper than the exchange.
    if (dirtySections.load (std::memory_order_relaxed) == 0)
        return;

    auto dirty = dirtySections.exchange (0);

    for (int s = 0; dirty != 0; ++s, dirty >>= 1)
    {
        if ((dirty & 1) == 0)
            continue;

        // Switches keep the position their last step wrote; everything else takes
        // the live value, read once for every set of sections that runs. A section
        // whose settings all stand is left alone.
        SectionRack* live[2];
        const int numLive = liveRacks (live);
        bool changed[2] = {};

        for (int i : sectionParameters[(size_t) s])
        {
            if (moveOfParameter[(size_t) i] >= 0)
                continue;

            const float v = currentValues[(size_t) i].load();

            for (int r = 0; r < numLive; ++r)
            {
                auto& setting = live[r]->setting (i);
                changed[r] = changed[r] || setting != v;
                setting = v;
            }
        }

        for (int r = 0; r < numLive; ++r)
            if (changed[r])
                live[r]->section (s).updateCoefficients();
    }
}

int EqualizerProcessor::liveRacks (SectionRack* (&live)[2]) noexcept
{
    int n = 0;

    if (baseLive())
        live[n++] = &rack;

    if (highLive())
        live[n++] = highRack.get();

    return n;
}

// A new value starts the next move from the position the switch stands on. An
// idle switch takes its first step at the first frame of this block; one already on
// its way keeps its spacing from the step it last took. A value on the position
// reached ends the move there.
void EqualizerProcessor::takeSwitchRequests() noexcept
{
    if (requestedMoves.load (std::memory_order_relaxed) == 0)
        return;

    auto requested = requestedMoves.exchange (0);

    for (juce::uint32 m = 0; requested != 0; ++m, requested >>= 1)
    {
        if ((requested & 1) == 0)
            continue;

        auto& move = moves[m];
        const auto p = (size_t) move.parameter;
        const juce::uint32 bit = 1u << m;
        // The value is read once: one set meanwhile raises the bit again and starts
        // the next move from where this one ends.
        move.target = currentValues[p].load();
        move.position = roundToPosition (move, appliedValues[p].load());
        move.delta = roundToPosition (move, move.target) - move.position;

        if ((movingSwitches & bit) == 0)
            move.wait = 0;

        if (move.delta != 0)
            movingSwitches |= bit;
        else
        {
            movingSwitches &= ~bit;
            appliedValues[p] = move.target;
        }
    }
}

// One position on: the section takes it at once and ramps from the current frame.
// On the last step the switch stands on its value and the move ends.
void EqualizerProcessor::stepSwitch (SwitchMove& move) noexcept
{
    const auto p = (size_t) move.parameter;
    const int step = move.delta < 0 ? -1 : 1;
    move.position += step;
    move.delta -= step;
    move.wait = stepSpacing;

    const float v = (float) ((double) move.position / move.steps);
    appliedValues[p] = move.delta == 0 ? move.target : v;

    SectionRack* live[2];

    for (int r = 0, numLive = liveRacks (live); r < numLive; ++r)
    {
        live[r]->setting ((int) p) = v;
        live[r]->section (row ((int) p).section).updateCoefficients();
    }
}

// Takes every step that falls on the current frame and answers the frames until
// the next one, or INT_MAX while no switch moves.
int EqualizerProcessor::landDueSteps() noexcept
{
    int next = std::numeric_limits<int>::max();

    for (juce::uint32 m = 0, moving = movingSwitches; moving != 0; ++m, moving >>= 1)
    {
        if ((moving & 1) == 0)
            continue;

        auto& move = moves[m];

        if (move.wait <= 0)
        {
            stepSwitch (move);

            if (move.delta == 0)
            {
                movingSwitches &= ~(1u << m);
                continue;
            }
        }

        next = juce::jmin (next, move.wait);
    }

    return next;
}

// The block through the sections, in parts that end where a switch steps, so that
// each step takes effect at its own frame whatever the block size. Without audio
// (ch0 null: switched off or bypassed) the switches move all the same.
void EqualizerProcessor::runSections (float* ch0, float* ch1, int n) noexcept
{
    Paths paths;
    paths.base[0] = ch0;
    paths.base[1] = ch1;
    runSections (paths, n);
}

// The same for every path that runs: a step at a host frame lands on the raised
// rate's frame at the same moment.
void EqualizerProcessor::runSections (const Paths& paths, int n) noexcept
{
    const int f = oversampler.factor();
    const auto at = [] (float* ch, int offset) { return ch != nullptr ? ch + offset : nullptr; };

    for (int done = 0;;)
    {
        const int part = juce::jmin (n - done, landDueSteps());

        if (paths.base[0] != nullptr)
            processSections (paths.base[0] + done, at (paths.base[1], done), part);

        if (paths.high[0] != nullptr)
            processRack (*highRack, highKept, paths.high[0] + f * done, at (paths.high[1], f * done), f * part);

        for (juce::uint32 m = 0, moving = movingSwitches; moving != 0; ++m, moving >>= 1)
            if ((moving & 1) != 0)
                moves[m].wait -= part;

        done += part;

        if (done >= n)
            return;
    }
}

void EqualizerProcessor::processSections (float* ch0, float* ch1, int n) noexcept
{
    processRack (rack, keptRegisters, ch0, ch1, n);
}

void EqualizerProcessor::processRack (SectionRack& sections, CascadeRunner::Kept& kept,
                                      float* ch0, float* ch1, int n) noexcept
{
    FxSZBase* chain[CascadeRunner::maxSections];
    const int numSections = product.numSections;

    if (numSections <= CascadeRunner::maxSections)
    {
        for (int s = 0; s < numSections; ++s)
            chain[s] = &sections.section (s);

        CascadeRunner::process (chain, numSections, ch0, ch1, n, CascadeRunner::best, &kept);
        return;
    }

    for (int s = 0; s < numSections; ++s)
    {
        auto& section = sections.section (s);

        if (ch1 != nullptr)
            section.processStereo (ch0, ch1, n);
        else
            section.processMono (ch0, n);
    }
}

// Runs after the sections: a NaN or infinity that came in with the audio (or from
// anywhere else) has spread through the recursion into the filter state, which is
// checked once per block rather than per sample. An affected section starts afresh
// on its current settings, and the block becomes silence instead of noise or NaN.
// `sectionsFinite`: the cascade runner has already found every section's state finite.
void EqualizerProcessor::recoverNonFiniteState (juce::AudioBuffer<float>& buffer, bool sectionsFinite) noexcept
{
    bool poisoned = false;
    SectionRack* live[2];

    for (int r = 0, numLive = sectionsFinite ? 0 : liveRacks (live); r < numLive; ++r)
    {
        for (int s = 0; s < product.numSections; ++s)
        {
            auto& section = live[r]->section (s);

            if (section.hasFiniteState())
                continue;

            section.reset();
            section.updateCoefficients();
            poisoned = true;

            // The resampler around these sections carries what poisoned them.
            if (live[r] == highRack.get())
                oversampler.reset();
        }
    }

    for (auto* ramp : { &volumeRamp, &phaseRamp })
        if (! std::isfinite (ramp->current) || ! std::isfinite (ramp->increment))
            ramp->snap (ramp == &volumeRamp ? volumeTarget() : phaseTarget());

    if (poisoned)
        buffer.clear();
}

// Phase and volume, each ramping on its own after a change. With both at rest the
// factor is one number for the whole block, and exactly 1 leaves the samples as they are.
void EqualizerProcessor::applyOutputGain (float* ch0, float* ch1, int n) noexcept
{
    if (volumeRamp.counter < volumeRamp.length || phaseRamp.counter < phaseRamp.length)
    {
        for (int i = 0; i < n; ++i)
        {
            volumeRamp.step();
            phaseRamp.step();
            phaseRamp.current = juce::jlimit (-1.0f, 1.0f, phaseRamp.current);

            const float g = phaseRamp.current * volumeRamp.current;
            ch0[i] *= g;

            if (ch1 != nullptr)
                ch1[i] *= g;
        }

        return;
    }

    if (n <= 0)
        return;

    phaseRamp.current = juce::jlimit (-1.0f, 1.0f, phaseRamp.current);
    const float g = phaseRamp.current * volumeRamp.current;

    if (g == 1.0f)
        return;

    for (auto* ch : { ch0, ch1 })
        if (ch != nullptr)
            juce::FloatVectorOperations::multiply (ch, g, n);
}

void EqualizerProcessor::passThrough (juce::AudioBuffer<float>& buffer) const noexcept
{
    // A wire: only a mono input feeding a stereo output needs its second channel.
    const int n = buffer.getNumSamples();
    const int numIn = getTotalNumInputChannels();
    const int numOut = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    if (numIn == 1 && numOut > 1 && n > 0)
        for (int c = numIn; c < numOut; ++c)
            buffer.copyFrom (c, 0, buffer.getReadPointer (0), n);
}

// A state restored after preparing and before the first block (LV2 hosts create a
// plug-in, prepare it and then restore the session) is the starting point, not a
// change: the first block loads it at once, as preparing does, instead of sweeping
// every switch and gain over from the defaults. The audio thread does the loading,
// so it never overlaps processing.
bool EqualizerProcessor::startFromRestoredState() noexcept
{
    if (restoreAtRest.exchange (false))
        applyAllSettings();

    return ! processedSincePrepare.exchange (true);
}

void EqualizerProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    startFromRestoredState();
    takeSwitchRequests();
    applyPendingSectionUpdates();
    followHighAccuracySetting (false);
    runSections (nullptr, nullptr, buffer.getNumSamples());

    if (buffer.getNumChannels() > 0)
    {
        delayForLatency (buffer, true);
        passThrough (buffer);
    }
}

//==============================================================================
// A change of the setting starts the other path from the settings of the one heard:
// it runs unheard while its filters and resampler settle, then the two crossfade.
// Asked again mid-change, the crossfade turns back from where it stands. Without
// audio to fade (switched off, bypassed, the first block) the change is made at once.
void EqualizerProcessor::followHighAccuracySetting (bool processing) noexcept
{
    if (! processing)
        changingPath = false;

    const bool wanted = highAccuracyWanted.load (std::memory_order_relaxed) && highAccuracyAvailable();

    if (wanted == highActive)
        return;

    highActive = wanted;

    if (changingPath)
    {
        if (settleLeft > 0)
            changingPath = false;            // the path left was never heard
        else
            fadeDone = fadeLength - fadeDone;

        return;
    }

    startPath (wanted ? *highRack : rack, wanted ? rack : *highRack);

    if (wanted)
        oversampler.reset();

    changingPath = processing;
    settleLeft = settleLength;
    fadeDone = 0;
}

// The incoming sections take the settings the heard ones stand on, switches on the
// position they have reached, and load them at once, without ramps.
void EqualizerProcessor::startPath (SectionRack& incoming, SectionRack& outgoing) noexcept
{
    for (int i = 0; i < numParameters(); ++i)
        if (row (i).section >= 0)
            incoming.setting (i) = outgoing.setting (i);

    for (int s : product.applyOrder)
    {
        incoming.section (s).reset();
        incoming.section (s).updateCoefficients();
    }
}

// The block at the raised rate, a chunk at a time: up-sampled, through the sections,
// down-sampled in place. While the path changes, the host-rate sections run on a
// copy of the input beside them, and the two outputs are crossfaded.
void EqualizerProcessor::runHighAccuracy (float* ch0, float* ch1, int n) noexcept
{
    const int numChannels = ch1 != nullptr ? 2 : 1;

    for (int start = 0; start < n;)
    {
        const int count = juce::jmin (n - start, oversampler.maxHostFrames());
        float* io[2] = { ch0 + start, ch1 != nullptr ? ch1 + start : nullptr };
        const bool withBase = baseLive();
        Paths paths;

        for (int c = 0; c < numChannels; ++c)
        {
            if (withBase)
            {
                std::copy (io[c], io[c] + count, baseBuffer[(size_t) c].data());
                paths.base[c] = baseBuffer[(size_t) c].data();
            }

            oversampler.up (c, io[c], count, highBuffer[(size_t) c].data());
            paths.high[c] = highBuffer[(size_t) c].data();
        }

        runSections (paths, count);

        for (int c = 0; c < numChannels; ++c)
            oversampler.down (c, highBuffer[(size_t) c].data(), count, io[c]);

        if (withBase)
            crossfadePaths (io, numChannels, count);

        start += count;
    }
}

// io holds the raised rate's output, baseBuffer the host rate's: a linear crossfade,
// the right one for two versions of one signal, after the settling time.
void EqualizerProcessor::crossfadePaths (float* const* io, int numChannels, int n) noexcept
{
    const float* base[2] = { baseBuffer[0].data(), baseBuffer[1].data() };
    const float step = 1.0f / (float) fadeLength;

    for (int j = 0; j < n; ++j)
    {
        float toward = 0.0f;                 // the share of the path changed to

        if (settleLeft > 0)
            --settleLeft;
        else
            toward = (float) (fadeDone = juce::jmin (fadeLength, fadeDone + 1)) * step;

        const float high = highActive ? toward : 1.0f - toward;

        for (int c = 0; c < numChannels; ++c)
            io[c][j] = base[c][j] + high * (io[c][j] - base[c][j]);
    }

    if (settleLeft == 0 && fadeDone >= fadeLength)
        changingPath = false;
}

// With high accuracy on, the host shifts this plug-in's output back by its latency,
// so a bypassed or switched-off block comes out as late as a processed one. Without
// replace, only remembers the input, for such a block to come.
void EqualizerProcessor::delayForLatency (juce::AudioBuffer<float>& buffer, bool replace) noexcept
{
    const int length = oversampler.latency();

    if (! highActive || length <= 0 || latencyDelay[0].size() < (size_t) length)
        return;

    const int n = buffer.getNumSamples();
    const int numChannels = juce::jmin (2, getTotalNumInputChannels(), buffer.getNumChannels());
    int position = latencyDelayPosition;

    for (int c = 0; c < numChannels; ++c)
    {
        float* data = buffer.getWritePointer (c);
        auto* ring = latencyDelay[(size_t) c].data();
        position = latencyDelayPosition;

        for (int done = 0; done < n;)
        {
            const int k = juce::jmin (n - done, length - position);

            if (replace)
                std::swap_ranges (data + done, data + done + k, ring + position);
            else
                std::copy (data + done, data + done + k, ring + position);

            done += k;
            position = (position + k) % length;
        }
    }

    latencyDelayPosition = position;
}

void EqualizerProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A wrapper that is given a bypass parameter leaves the bypassing to the processor.
    if (hostBypass != nullptr && hostBypass->get())
    {
        processBlockBypassed (buffer, midi);
        return;
    }

    // Before the first block nothing has been heard: a setting restored since
    // preparing takes effect at once, as the restored values do.
    const bool firstBlock = startFromRestoredState();
    takeSwitchRequests();
    applyPendingSectionUpdates();

    const int n = buffer.getNumSamples();
    const int numIn = getTotalNumInputChannels();
    const int numOut = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    const bool processing = buffer.getNumChannels() > 0 && currentValues[(size_t) product.bypassIndex].load() > 0.0f;
    followHighAccuracySetting (processing && ! firstBlock);

    if (! processing)
    {
        runSections (nullptr, nullptr, n);

        if (buffer.getNumChannels() > 0)
        {
            delayForLatency (buffer, true);
            passThrough (buffer);
        }

        return;
    }

    float* ch0 = buffer.getWritePointer (0);
    const bool stereoIn = numIn >= 2 && buffer.getNumChannels() >= 2;
    const bool stereoOut = numOut >= 2;
    float* ch1 = (stereoIn || stereoOut) ? buffer.getWritePointer (1) : nullptr;

    if (highLive())
    {
        delayForLatency (buffer, false);
        runHighAccuracy (ch0, stereoIn ? ch1 : nullptr, n);
    }
    else
        runSections (ch0, stereoIn ? ch1 : nullptr, n);

    const bool sectionsFinite = (! baseLive() || keptRegisters.finiteState) && (! highLive() || highKept.finiteState);

    phaseRamp.retarget (phaseTarget());
    volumeRamp.retarget (volumeTarget());

    applyOutputGain (ch0, stereoIn ? ch1 : nullptr, n);

    if (! stereoIn && stereoOut)
        buffer.copyFrom (1, 0, ch0, n);

    recoverNonFiniteState (buffer, sectionsFinite);
}

//==============================================================================
int EqualizerProcessor::getNumParameters()
{
    return numParameters();
}

const juce::String EqualizerProcessor::getParameterName (int index)
{
    return juce::isPositiveAndBelow (index, numParameters()) ? juce::String (row (index).name) : juce::String();
}

float EqualizerProcessor::getParameter (int index)
{
    if (! juce::isPositiveAndBelow (index, numParameters()))
        return 0.0f;

    const auto& p = program (currentProgram.load());
    return p.value (p.active(), index);
}

const juce::String EqualizerProcessor::getParameterText (int index)
{
    if (! juce::isPositiveAndBelow (index, numParameters()))
        return {};

    return parameterText (index, currentValues[(size_t) index].load());
}

float EqualizerProcessor::getParameterDefaultValue (int index)
{
    return juce::isPositiveAndBelow (index, numParameters()) ? row (index).defaultValue : 0.0f;
}

int EqualizerProcessor::roundToPosition (const SwitchMove& move, float value) const
{
    // Nearest position, halves away from zero; huge host values are kept within
    // int range so the conversion stays defined.
    double x;

    if (move.singlePrecision)
    {
        const float xf = (float) ((double) value * move.steps);
        x = xf >= 0.0f ? std::floor ((float) (xf + 0.5f)) : -std::floor ((float) (-xf + 0.5f));
    }
    else
    {
        const double xd = (double) value * move.steps;
        x = xd >= 0.0 ? std::floor (xd + 0.5) : -std::floor (-xd + 0.5);
    }

    return (int) juce::jlimit (-1.0e6, 1.0e6, x);
}

void EqualizerProcessor::setParameter (int index, float value)
{
    // A NaN or infinity would reach the filters and silence the output for good.
    if (! juce::isPositiveAndBelow (index, numParameters()) || ! std::isfinite (value))
        return;

    value = limitToUnitRange (value);
    auto& p = program (currentProgram.load());
    p.setValue (p.active(), index, value);
    const bool changed = currentValues[(size_t) index].exchange (value) != value;
    refreshNeeded = true;

    const auto& s = row (index);

    // A switch always hears of the new value, even one equal to the position it is
    // passing: the move then stops there instead of running on to the old target.
    if (s.kind == ParameterKind::stepped)
    {
        requestedMoves.fetch_or (1u << moveOfParameter[(size_t) index]);
        return;
    }

    // Only a value that differs from the one stored before it wakes the section.
    // Every change of the stored value raises the section's bit after it, so two
    // threads setting one parameter at once cannot leave the section on the older one.
    appliedValues[(size_t) index] = value;

    if (changed && s.section >= 0)
        dirtySections.fetch_or (1u << s.section);
}

void EqualizerProcessor::timerCallback()
{
    sendPendingReport();
}

void EqualizerProcessor::setParameterNotifyingHost (int index, float value)
{
    if (auto* param = getParameters()[index])
        param->setValueNotifyingHost (value);
}

//==============================================================================
void EqualizerProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, numPrograms))
        return;

    currentProgram = index;
    auto& p = program (index);

    if (behavesAsVst2())
    {
        for (int i = 0; i < numParameters(); ++i)
            setParameterNotifyingHost (i, p.value (p.active(), i));
    }
    else
    {
        for (int i = 0; i < numParameters(); ++i)
            setParameter (i, p.value (p.active(), i));

        reportParametersToHost();
    }

    refreshNeeded = true;
    channelChanged = true;
    presetChanged = true;
}

const juce::String EqualizerProcessor::getProgramName (int index)
{
    if (! juce::isPositiveAndBelow (index, numPrograms))
        return {};

    // The file name, without extension, of the preset folder joined with the
    // path; worked out on the text alone, since hosts ask often and from any
    // thread. An empty path names the preset folder itself.
    const auto& p = program (index);
    auto path = p.presetPath (p.active()).replaceCharacter ('\\', '/');

    while (path.endsWithChar ('/'))
        path = path.dropLastCharacters (1);

    const auto name = path.isEmpty() ? juce::String (product.productName)
                                     : path.fromLastOccurrenceOf ("/", false, false);
    const int dot = name.lastIndexOfChar ('.');
    const auto programName = dot > 0 ? name.substring (0, dot) : name;

    // A VST3 host lists the programs by name alone, and twelve "Init" tell nothing
    // apart: there each name carries its program's number.
    if (wrapperType == wrapperType_VST3)
        return juce::String (index + 1).paddedLeft ('0', 2) + " " + programName;

    return programName;
}

juce::String EqualizerProcessor::getActivePresetPath() const
{
    const auto& p = program (currentProgram.load());
    return p.presetPath (p.active());
}

void EqualizerProcessor::setActivePresetPath (const juce::String& path)
{
    auto& p = program (currentProgram.load());
    p.setPresetPath (p.active(), path);
}

juce::String EqualizerProcessor::getPresetPath (int channel) const
{
    return program (currentProgram.load()).presetPath (channel);
}

void EqualizerProcessor::copyChannel (int from, int to)
{
    if (! juce::isPositiveAndBelow (from, 2) || ! juce::isPositiveAndBelow (to, 2))
        return;

    auto& p = program (currentProgram.load());

    for (int i = 0; i < numParameters(); ++i)
        p.setValue (to, i, p.value (from, i));
}

void EqualizerProcessor::switchChannel (int channel)
{
    // The newly active channel's values of the program current now, and only those:
    // a program change arriving meanwhile must not carry one channel into the other.
    // Each value goes to the host inside a gesture of its own.
    channel = channel == 1 ? 1 : 0;
    const int programIndex = currentProgram.load();
    auto& p = program (programIndex);
    p.activeChannel = channel;

    for (int i = 0; i < numParameters() && currentProgram.load() == programIndex; ++i)
    {
        auto* param = getParameters()[i];
        param->beginChangeGesture();
        param->setValueNotifyingHost (p.value (channel, i));
        param->endChangeGesture();
    }

    presetChanged = true;
    refreshNeeded = true;
    notifyHostDisplayChanged();
}

//==============================================================================
const juce::String EqualizerProcessor::getInputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

const juce::String EqualizerProcessor::getOutputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

void EqualizerProcessor::handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback)
{
    const juce::ScopedLock lock (hostCallbackLock);
    hostCallback = std::move (callback);
}

void EqualizerProcessor::notifyHostDisplayChanged()
{
    // The VST2 host's "update display" request is opcode 42; FST has not numbered
    // it yet, so JUCE's own updateHostDisplay never reaches a VST2 host. The other
    // formats have JUCE's.
    constexpr juce::int32 audioMasterUpdateDisplay = 42;

    if (! behavesAsVst2())
    {
        updateHostDisplay (ChangeDetails().withProgramChanged (true).withParameterInfoChanged (true));
        return;
    }

    const juce::ScopedLock lock (hostCallbackLock);

    if (hostCallback)
        hostCallback (audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
}
