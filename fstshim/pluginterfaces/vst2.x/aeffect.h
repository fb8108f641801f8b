/* The free FST header declares two structs shorter than the binary interface that
   hosts and JUCE's VST2 hosting assume. Same fields at the same offsets, full size. */
#pragma once
#define FST2VST 1
#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#define VstPinProperties      FstUnpaddedPinProperties
#include <pluginterfaces/fst/fst.h>
#undef VstSpeakerArrangement
#undef VstPinProperties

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
