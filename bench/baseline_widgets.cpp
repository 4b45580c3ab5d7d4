// Baseline: the toolkit's floor for a window like ours. A bare window of the same size, centred, with
// the same 200-item list in the same place; nothing else.
#include "catalogue/recipecatalogue.h"
#include "designvalues.h"
#include "ui/formgeometry.h"

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline widgets"));
    window.setFixedSize(design::ClientSize);
    auto *list = new QListWidget(&window);
    list->setGeometry(0, 37, 193, 426);
    list->addItems(catalogue::RecipeCatalogue::titles());
    window.move(formgeometry::desktopCenter(window.size(), window.screen()->virtualGeometry()));
    window.show();
    return application.exec();
}
