#pragma once

#include "artwork/ArtworkRecipe.h"

namespace orvo_q7
{
    // ORVO-Q7's colours and printed legends; its geometry comes from editorLayout().
    const artwork::ArtworkRecipe& artworkRecipe();
}
