/// @file heap_count.h How often the benchmarks' program asked for heap memory, for the figures
/// that say what a month allocates.
#pragma once

#include <cstddef>

/// Every operator new of the program so far.
std::size_t HeapAllocations();
