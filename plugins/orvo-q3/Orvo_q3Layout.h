#pragma once

#include "layout/EditorLayout.h"

namespace orvo_q3
{
    // The editor window of ORVO-Q3: its pictures and its children, in creation order.
    const layout::EditorLayout& editorLayout();
}
