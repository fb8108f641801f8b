#pragma once

#include "layout/EditorLayout.h"

namespace orvo_q7
{
    // The editor window of ORVO-Q7: its pictures and its children, in creation order.
    const layout::EditorLayout& editorLayout();
}
