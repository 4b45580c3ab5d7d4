#pragma once

namespace platform {

// Nothing of the program draws through OpenGL: the window is painted by the toolkit in software and
// the web engine hands its pages over as images. Called before the application object is made, this
// keeps the X and Wayland platforms from loading the system's OpenGL (Mesa, with its compiler: tens
// of megabytes and a good part of the start). A choice the user made in the environment stands.
void drawWithoutOpenGl();

} // namespace platform
