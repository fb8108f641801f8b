#pragma once

// Four-point Catmull-Rom interpolation between y1 (t = 0) and y2 (t = 1).
float hermite4 (float t, float y0, float y1, float y2, float y3);

// Wiper position 0..1 of a modelled linear pot for a 0..1 gain setting, shaped by a
// 15-entry taper table (entry 1 + k is the position k steps of 1 dB-ish away from centre).
float potPosition (float gain, const float (&taperTable)[15]);

// The two parts of a pot of resistance Rp: L = P*Rp on the boost side, M = (1-P)*Rp.
struct PotParts
{
    double L, M;
};

PotParts potParts (float gain, const float (&taperTable)[15], double Rp);
