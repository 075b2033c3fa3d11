/*
 * Reduces samples to their median, which a few outliers barely move.
 */
#pragma once

#include <QList>

#include <algorithm>

using Samples = QList<double>;

inline double median(Samples samples)
{
    if (samples.isEmpty())
        return 0;
    /* Sorts the by-value copy, so the caller's order stays. */
    std::sort(samples.begin(), samples.end());
    const qsizetype middle = samples.size() / 2;
    return samples.size() % 2 != 0 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}
