/*
 * Turns a 0..1 gain into the two resistances of a modelled pot, reading one taper table for both
 * halves of the travel.
 */
#include "PotTaper.h"

#include <cmath>

float hermite4 (float t, float y0, float y1, float y2, float y3)
{
    const float c1 = (float) (0.5 * ((double) y2 - y0));
    const float c3 = (float) (0.5 * ((double) y3 - y0) + 1.5 * ((double) y1 - y2));
    const float c2 = (float) ((double) y0 - y1 + c1 - c3);
    return (float) (y1 + (double) t * (c1 + (double) t * (c2 + (double) t * c3)));
}

float potPosition (float gain, const float (&taperTable)[15])
{
    // Hosts may send anything; outside 0..1 the table index would run past its end.
    if (! (gain >= 0.0f)) gain = 0.0f;
    if (gain > 1.0f)      gain = 1.0f;

    // Distance from centre in table steps: gain 0.75 gives 5 and reads entries 5 to 8, while gain
    // 1 gives 10 and reads up to entry 13.
    const float y = std::fabs (20.0f * gain - 10.0f);
    const int i = (int) y;
    const float t = y - (float) i;
    const float r = hermite4 (t, taperTable[i], taperTable[i + 1], taperTable[i + 2], taperTable[i + 3]);

    return gain >= 0.5f ? r : (float) (0.5 - ((double) r - 0.5));
}

PotParts potParts (float gain, const float (&taperTable)[15], double Rp)
{
    const double p = potPosition (gain, taperTable);
    return { p * Rp, (1.0 - p) * Rp };
}
