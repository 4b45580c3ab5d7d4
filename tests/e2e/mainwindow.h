#pragma once

#include "accessibility.h"
#include "window.h"

#include <QRect>
#include <QString>

namespace desktop {

class Program;

// The program's window once it is up, with its list and where its page view stands.
struct MainWindow
{
    Window window;
    Control titles;
    QRect pageView;
};
// Starts the program from `executable`, brings its window to the front and finds its list and page
// view; what is missing fails the test (see QTest::currentTestFailed()).
void startAndFindControls(Program &program, AccessibleControls &controls, const QString &executable, MainWindow *found);
// Clicks title `row` of the program's list and waits for that built page's heading in the page view;
// what is missing fails the test (see QTest::currentTestFailed()).
void showBuiltPage(AccessibleControls &controls, int row);

} // namespace desktop
