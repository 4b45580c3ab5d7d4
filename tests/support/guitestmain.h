#pragma once

// The one main of the GUI tests: the program's own application object, with its title and the window
// font's stand-ins, as the program starts.

#include "core/application.h"
#include "identity/identity.h"
#include "platform/fonts.h"

#include <QTest>

#define QUELVARO_GUI_TEST_MAIN(TestClass)                                                                              \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        core::Application application(argc, argv);                                                                     \
        application.setTitle(identity::ProductTitle.toString());                                                       \
        platform::installFontSubstitutes();                                                                            \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
