/*
 * Steps that bring a test to a known page, built on QVERIFY. A failed check returns only from the
 * helper itself, so the caller runs on unless it asks QTest. What `found` held by then stays
 * partly filled.
 */
#include "mainwindow.h"

#include "designvalues.h"
#include "input.h"
#include "pageshown.h"
#include "program.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace desktop {

void startAndFindControls(Program &program, AccessibleControls &controls, const QString &executable, MainWindow *found)
{
    QVERIFY(program.start(executable));
    found->window = program.waitForWindow();
    QVERIFY2(!found->window.isNull(), qPrintable(program.errorOutput()));
    activate(found->window);
    found->titles = controls.find(Role::List, design::ListName.toString());
    QVERIFY2(found->titles, found->titles.why());
    const Control pageView = controls.pageView();
    QVERIFY2(pageView, pageView.why());
    // Taken once: moving or resizing the window afterwards leaves this rectangle out of date,
    // which is why showBuiltPage() asks for the extents anew.
    found->pageView = pageView.extents();
}

void showBuiltPage(AccessibleControls &controls, int row)
{
    const Control titles = controls.find(Role::List, design::ListName.toString());
    QVERIFY2(titles, titles.why());
    const Control pageView = controls.pageView();
    QVERIFY2(pageView, pageView.why());
    QVERIFY(click(titles.child(row)));
    // The page's heading is in the highlight colour.
    QVERIFY(waitForPageHeading(pageView.extents()));
}

} // namespace desktop
