// Baseline: the toolkit's floor for showing our pages. A bare web view of the page view's size and
// place in a window of ours, loading the pages of the folder given; Down and Up load the next and the
// previous page, as the list's keys do in the program.
#include "catalogue/pagepath.h"
#include "designvalues.h"
#include "ui/formgeometry.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QScreen>
#include <QWebEngineView>

namespace {

class PageKeys : public QObject
{
public:
    PageKeys(QWebEngineView *view, QString folder)
        : m_view(view)
        , m_folder(std::move(folder))
    {
        load();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Down && key != Qt::Key_Up)
            return false;
        m_page = std::clamp(m_page + (key == Qt::Key_Down ? 1 : -1), 1, 200);
        load();
        return true;
    }

private:
    void load() { m_view->load(QUrl::fromLocalFile(QDir(m_folder).filePath(catalogue::pageFileName(m_page)))); }

    QWebEngineView *m_view;
    QString m_folder;
    int m_page = 1;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline web view"));
    window.setFixedSize(design::ClientSize);
    auto *view = new QWebEngineView(&window);
    view->setGeometry(199, 37, 636, 430);
    PageKeys keys(view, QString::fromLocal8Bit(argv[1]));
    application.installEventFilter(&keys);
    window.move(formgeometry::desktopCenter(window.size(), window.screen()->virtualGeometry()));
    window.show();
    return application.exec();
}
