// Baseline: the toolkit's floor for a window like ours. A bare window of the same size, centred, with
// the same 200-item list in the same place; nothing else.
#include "catalogue/recipecatalogue.h"

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline widgets"));
    window.setFixedSize(846, 519);
    auto *list = new QListWidget(&window);
    list->setGeometry(0, 37, 193, 426);
    list->addItems(catalogue::RecipeCatalogue::titles());
    const QRect desktop = window.screen()->virtualGeometry();
    window.move(desktop.center() - QPoint(423, 259));
    window.show();
    return application.exec();
}
