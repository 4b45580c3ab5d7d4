#pragma once

#include <QString>

namespace viewer {

class PageViewFactory;

// The web engine's module, beside the executable. Loaded on the first call and kept for the life of
// the program; null, with the reason in `error`, when it cannot be loaded.
PageViewFactory *loadEngine(QString *error);

} // namespace viewer
