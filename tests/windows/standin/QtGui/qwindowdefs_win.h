// Stand-in for a header of Qt's Windows builds that its Linux packages need not ship (Qt 6.8's do
// not): the window system's handle types that Qt's own GUI headers name on Windows, and no more, so
// that a source still has to include the Windows API it calls. Declared as MinGW's own headers
// declare them (STRICT handles), so the two agree wherever both are seen.
#ifndef QUELVARO_QWINDOWDEFS_WIN_STANDIN_H
#define QUELVARO_QWINDOWDEFS_WIN_STANDIN_H

#define QUELVARO_WINDOWS_HANDLE(name)                                                                                  \
    struct name##__;                                                                                                   \
    typedef struct name##__ *name

QUELVARO_WINDOWS_HANDLE(HINSTANCE);
QUELVARO_WINDOWS_HANDLE(HDC);
QUELVARO_WINDOWS_HANDLE(HWND);
QUELVARO_WINDOWS_HANDLE(HFONT);
QUELVARO_WINDOWS_HANDLE(HPEN);
QUELVARO_WINDOWS_HANDLE(HBRUSH);
QUELVARO_WINDOWS_HANDLE(HBITMAP);
QUELVARO_WINDOWS_HANDLE(HICON);
QUELVARO_WINDOWS_HANDLE(HPALETTE);
QUELVARO_WINDOWS_HANDLE(HRGN);
QUELVARO_WINDOWS_HANDLE(HMONITOR);
QUELVARO_WINDOWS_HANDLE(HGLRC);
#undef QUELVARO_WINDOWS_HANDLE

typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef long HRESULT;
typedef struct tagMSG MSG;

#endif
