/*
 * Condenses the readings of repeated runs into lines on standard output. Readings collect in pairs
 * through Figure::add, and the two report functions reduce them to medians and ranges, printing
 * "no runs" where nothing was collected.
 */
#include "figures.h"

#include <algorithm>
#include <cstdio>

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An even count takes the mean of the middle two: 1, 2, 4, 10 gives (2 + 4) / 2 = 3.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Figure::add(double value, double base)
{
    // A pair is kept or dropped whole, so index i is the same run in both vectors and no base
    // divides by zero. A failed run's -1 drops its partner too.
    if (value > 0 && base > 0) {
        values.push_back(value);
        bases.push_back(base);
    }
}

std::vector<double> Figure::ratios() const
{
    std::vector<double> r;
    for (size_t i = 0; i < values.size(); ++i)
        r.push_back(values[i] / bases[i]);
    return r;
}

void report(const char *what, const Figure &figure, const char *against, const char *unit, const char *goal)
{
    const std::vector<double> ratios = figure.ratios();
    if (ratios.empty()) {
        std::printf("%-34s no runs\n", what);
        return;
    }
    // The median of the runs' own ratios, not the ratio of the medians printed beside it.
    std::printf("%-34s %8.1f %-3s %-16s %8.1f %-3s ratio %5.2f (%4.2f-%4.2f, %zu runs)  goal %s\n", what,
                median(figure.values), unit, against, median(figure.bases), unit, median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                ratios.size(), goal);
}

void reportBoth(const char *what, const std::vector<double> &program, const char *against,
                const std::vector<double> &floor, const char *unit, const char *goal)
{
    if (program.empty() || floor.empty()) {
        std::printf("%-34s no runs\n", what);
        return;
    }
    const auto [programLeast, programMost] = std::minmax_element(program.begin(), program.end());
    const auto [floorLeast, floorMost] = std::minmax_element(floor.begin(), floor.end());
    std::printf("%-34s %8.2f %-3s (%4.2f-%4.2f)  %-10s %8.2f %-3s (%4.2f-%4.2f, %zu runs)  goal %s\n", what,
                median(program), unit, *programLeast, *programMost, against, median(floor), unit, *floorLeast,
                *floorMost, floor.size(), goal);
}
