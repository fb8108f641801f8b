#pragma once

#include <lv2/core/lv2.h>

#include <cstring>

// The data of the host feature named uri, as Data; null when the host offers none.
template <typename Data>
Data lv2Feature (const LV2_Feature* const* features, const char* uri)
{
    for (auto* f = features; f != nullptr && *f != nullptr; ++f)
        if (std::strcmp ((*f)->URI, uri) == 0)
            return (Data) (*f)->data;

    return nullptr;
}
