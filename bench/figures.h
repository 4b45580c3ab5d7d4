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

// Prints a figure measured alike for the program and its floor, each run on its own (a figure near
// nothing, such as a rate at rest, whose ratio would say little): both medians, with their ranges.
void reportBoth(const char *what, const std::vector<double> &program, const char *against,
                const std::vector<double> &floor, const char *unit, const char *goal);
