/* The free FST header, with what it leaves open filled in for plug-ins and hosts alike:
   - two structs that FST declares shorter than the binary interface hosts and JUCE
     assume: same fields at the same offsets, full size;
   - opcodes and pin flags that FST has not numbered yet: it gives the opcodes
     placeholder values above 100000 and the flags 0, so a host's bypass or tail-size
     request never reaches JUCE's wrapper, a plug-in's "update display" never reaches
     a host, and every pin looks inactive and mono. They get the numbers that hosts
     and plug-ins send and expect. */
#pragma once
#define FST2VST 1
#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#define VstPinProperties      FstUnpaddedPinProperties

#define effEditDraw                 fstPlaceholder_effEditDraw
#define effEditMouse                fstPlaceholder_effEditMouse
#define effEditTop                  fstPlaceholder_effEditTop
#define effEditSleep                fstPlaceholder_effEditSleep
#define effConnectInput             fstPlaceholder_effConnectInput
#define effConnectOutput            fstPlaceholder_effConnectOutput
#define effSetBypass                fstPlaceholder_effSetBypass
#define effGetTailSize              fstPlaceholder_effGetTailSize
#define effIdle                     fstPlaceholder_effIdle
#define effKeysRequired             fstPlaceholder_effKeysRequired
#define effBeginSetProgram          fstPlaceholder_effBeginSetProgram
#define effEndSetProgram            fstPlaceholder_effEndSetProgram
#define effGetNumMidiInputChannels  fstPlaceholder_effGetNumMidiInputChannels
#define effGetNumMidiOutputChannels fstPlaceholder_effGetNumMidiOutputChannels
#define audioMasterIOChanged        fstPlaceholder_audioMasterIOChanged
#define audioMasterUpdateDisplay    fstPlaceholder_audioMasterUpdateDisplay
#define kVstPinIsActive             fstPlaceholder_kVstPinIsActive
#define kVstPinUseSpeaker           fstPlaceholder_kVstPinUseSpeaker
#define kVstPinIsStereo             fstPlaceholder_kVstPinIsStereo

#include <pluginterfaces/fst/fst.h>

#undef VstSpeakerArrangement
#undef VstPinProperties
#undef effEditDraw
#undef effEditMouse
#undef effEditTop
#undef effEditSleep
#undef effConnectInput
#undef effConnectOutput
#undef effSetBypass
#undef effGetTailSize
#undef effIdle
#undef effKeysRequired
#undef effBeginSetProgram
#undef effEndSetProgram
#undef effGetNumMidiInputChannels
#undef effGetNumMidiOutputChannels
#undef audioMasterIOChanged
#undef audioMasterUpdateDisplay
#undef kVstPinIsActive
#undef kVstPinUseSpeaker
#undef kVstPinIsStereo

enum
{
    effEditDraw = 16,
    effEditMouse = 17,
    effEditTop = 20,
    effEditSleep = 21,
    effConnectInput = 31,
    effConnectOutput = 32,
    effSetBypass = 44,
    effGetTailSize = 52,
    effIdle = 53,
    effKeysRequired = 57,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

/* JUCE keeps these in variables of the host opcode type. */
static const AudioMasterOpcodesX audioMasterIOChanged = (AudioMasterOpcodesX) 13;
static const AudioMasterOpcodesX audioMasterUpdateDisplay = (AudioMasterOpcodesX) 42;

enum
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

typedef struct VstSpeakerArrangement_
{
    int type;
    int numChannels;
    t_fstSpeakerProperties speakers[8];
} VstSpeakerArrangement;

typedef struct VstPinProperties_
{
    char label[64];
    int flags;
    int arrangementType;
    char shortLabel[8];
    char future[48];
} VstPinProperties;
