// Where the window opens, start after start, each on a desktop of its own making: the first start on a
// new X server, and starts in a row on one, most of them on a busy machine.
#include "designvalues.h"
#include "program.h"
#include "screen.h"
#include "tools.h"
#include "virtualdisplay.h"
#include "window.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace desktop;

namespace {

// Every core kept busy while it lives: a slow machine widens whatever race the start has.
class BusyMachine
{
public:
    BusyMachine()
    {
        for (int core = 0; core < QThread::idealThreadCount(); ++core) {
            m_threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
        }
    }
    ~BusyMachine()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace

class tst_Placement : public QObject
{
    Q_OBJECT

private slots:
    void centredOnEveryStart();
};

void tst_Placement::centredOnEveryStart()
{
    constexpr int Desktops = 3;
    constexpr int StartsEach = 8;
    for (int desktopNumber = 1; desktopNumber <= Desktops; ++desktopNumber) {
        VirtualDisplay display;
        QVERIFY2(display.isValid(), "a virtual X server with a window manager");
        const QSize screen = screenSize();
        for (int start = 1; start <= StartsEach; ++start) {
            // Most starts on a busy machine, the first on a new desktop among them.
            const auto busy = start % 4 ? std::make_unique<BusyMachine>() : nullptr;
            Program program;
            QVERIFY(program.start());
            const Window window = program.waitForWindow();
            QVERIFY2(!window.isNull(), qPrintable(program.errorOutput()));
            const QString where =
                u"desktop %1, start %2%3"_s.arg(desktopNumber).arg(start).arg(busy ? u", busy"_s : u""_s);
            // The place is the centre from the window's first paint on: where it is seen drawn, and
            // still a while after, when the window manager has had its last word on the frame.
            QVERIFY2(retryUntil([&] { return isDrawn(screenshot().copy(frameGeometry(window))); }, 10000),
                     qPrintable(where + u": the window was never drawn"_s));
            for (const char *when : {"it was first seen drawn", "a second later"}) {
                if (qstrcmp(when, "a second later") == 0)
                    QTest::qWait(1000); // nothing may move it
                const QRect outer = frameGeometry(window);
                const QPoint centred(screen.width() / 2 - outer.width() / 2, screen.height() / 2 - outer.height() / 2);
                QVERIFY2(outer.size() == design::OuterSize, qPrintable(where));
                if (outer.topLeft() != centred) {
                    keepScreenshot(screenshot(), u"placement-wrong"_s);
                    QFAIL(qPrintable(u"%1: the window stood at %2,%3 instead of %4,%5 when %6"_s.arg(where)
                                         .arg(outer.x())
                                         .arg(outer.y())
                                         .arg(centred.x())
                                         .arg(centred.y())
                                         .arg(QLatin1StringView(when))));
                }
            }
        }
    }
}

QTEST_GUILESS_MAIN(tst_Placement)
#include "tst_placement.moc"
