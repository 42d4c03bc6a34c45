// The benchmarks' clock: seconds from the performance counter, for differences between two reads.
#pragma once

#include <windows.h>

inline double BenchSeconds()
{
    LARGE_INTEGER count, frequency;
    ::QueryPerformanceCounter(&count);
    ::QueryPerformanceFrequency(&frequency);
    return (double)count.QuadPart / (double)frequency.QuadPart;
}
