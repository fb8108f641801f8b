#pragma once

#include "artwork/ArtworkRecipe.h"

namespace orvo_q3
{
    // ORVO-Q3's colours and printed legends; its geometry comes from editorLayout().
    const artwork::ArtworkRecipe& artworkRecipe();
}
