#pragma once

#include <vector>

double median(std::vector<double> values);

// A figure of several runs: each run's value against its base (the floor's, or the run's own first
// page).
struct Figure
{
    std::vector<double> values, bases;
    void add(double value, double base);
    std::vector<double> ratios() const;
};

// Prints one figure's line: its median against its base's, the ratio's median and spread, the goal.
void report(const char *what, const Figure &figure, const char *against, const char *unit, const char *goal);
