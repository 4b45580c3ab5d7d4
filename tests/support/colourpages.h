#pragma once

#include <QString>

#include <optional>

// Test pages that tell from the screen which one is shown: page N is a plain page of one colour,
// (N, 77, 150), and nothing else. The end-to-end tests and the benchmark share them.
namespace colourpages {

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb &) const = default;
};

Rgb colourOf(int pageNumber);
// The page a colour belongs to; nothing for any other colour.
std::optional<int> pageOf(Rgb colour);
// Writes the 200 pages, medic_wine1.html to medic_wine200.html, into `folder`, which it makes.
bool write(const QString &folder);

} // namespace colourpages
