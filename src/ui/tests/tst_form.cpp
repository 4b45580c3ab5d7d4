// The main window as its description builds it: places, sizes, texts, settings and keyboard order.
#include "catalogue/recipecatalogue.h"
#include "core/application.h"
#include "designvalues.h"
#include "freshform.h"
#include "guitestmain.h"
#include "links/siteaddress.h"
#include "listbox.h"
#include "pagecontrol.h"
#include "platform/fonts.h"
#include "textfit.h"
#include "ui/formgeometry.h"
#include "ui/unit1.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The window's controls are reached by their designer names, as the description gives them.
template <class Control = QWidget> Control *control(const QWidget *window, const char *name)
{
    return window->findChild<Control *>(QString::fromLatin1(name));
}

struct Controls
{
    explicit Controls(const QWidget *window)
        : Label1(control<QLabel>(window, "Label1"))
        , Label2(control<QLabel>(window, "Label2"))
        , PageControl1(control<ui::PageControl>(window, "PageControl1"))
        , TabSheet1(control(window, "TabSheet1"))
        , TabSheet2(control(window, "TabSheet2"))
        , ListBox1(control<ui::ListBox>(window, "ListBox1"))
        , WebBrowser1(control(window, "WebBrowser1"))
        , StatusBar1(control<QStatusBar>(window, "StatusBar1"))
        , Button1(control<QPushButton>(window, "Button1"))
        , Edit_SoftVer(control<QLineEdit>(window, "Edit_SoftVer"))
        , Button2(control<QPushButton>(window, "Button2"))
    {}
    QLabel *Label1;
    QLabel *Label2;
    ui::PageControl *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    ui::ListBox *ListBox1;
    QWidget *WebBrowser1;
    QStatusBar *StatusBar1;
    QPushButton *Button1;
    QLineEdit *Edit_SoftVer;
    QPushButton *Button2;
};

// A control's place in its parent's client area.
QRect placeOf(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    return control->geometry().translated(-parent->contentsRect().topLeft());
}

int textHeightOf(const QFont &font)
{
    return QFontMetrics(font).size(Qt::TextSingleLine, u"0"_s).height();
}

// The design's rule for a face: its text height at the design's font height against the design's.
qreal faceScaleOf(QFont font)
{
    font.setPixelSize(formgeometry::DesignFontHeight);
    return qreal(textHeightOf(font)) / formgeometry::DesignTextHeight;
}

// A font's character height in pixels, set whole or not.
qreal pixelHeightOf(const QFont &font, qreal pixelsPerInch)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * pixelsPerInch / 72;
}

} // namespace

class tst_Form : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void designFontHasDesignTextHeight();
    void placesAndSizes_data();
    void placesAndSizes();
    void pageAreaAndLabels();
    void windowIsFixedWithCaption();
    void textsShowWhole_data();
    void textsShowWhole();
    void tabsShowWhole();
    void promotionalLinkLooksLikeOne();
    void statusBarAndVersionField();
    void listHoldsCatalogueUnselected();
    void focusStartsOnExitButton();
    void enterPressesOnlyTheFocusedButton();
    void tabOrder_data();
    void tabOrder();
    void otherTextHeightScalesEverything();
    void resolutionScalesTheWindow();
    void heldFontIsTheLargestDrawnWhole_data();
    void heldFontIsTheLargestDrawnWhole();
    void largeStatusBarFontStaysInItsBar();

private:
    void showForm();
};

void tst_Form::initTestCase()
{
    core::Application::instance()->CreateForm(Form1);
    QVERIFY(Form1);
    // The update button is pressed below; its address goes nowhere.
    Form1->setAddressOpener([](const QString &, QWidget *) {});
    // Shown, and so themed: the skin's frame stands round the client area.
    showForm();
}

void tst_Form::showForm()
{
    if (!Form1->isVisible()) {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
}

void tst_Form::designFontHasDesignTextHeight()
{
    // Everything below assumes the face that stands in for the design face measures like it.
    QCOMPARE(textHeightOf(Form1->font()), formgeometry::DesignTextHeight);
    QCOMPARE(Form1->font().pixelSize(), 13);
}

void tst_Form::placesAndSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("PageControl1") << u"PageControl1"_s << QRect(0, 0, 846, 463);
    QTest::newRow("ListBox1") << u"ListBox1"_s << QRect(0, 0, 193, 426);
    QTest::newRow("WebBrowser1") << u"WebBrowser1"_s << QRect(199, 0, 636, 430);
    QTest::newRow("StatusBar1") << u"StatusBar1"_s << QRect(0, 500, 846, 19);
    QTest::newRow("Button1") << u"Button1"_s << QRect(763, 469, 75, 25);
    QTest::newRow("Edit_SoftVer") << u"Edit_SoftVer"_s << QRect(262, 292, 121, 27);
    QTest::newRow("Button2") << u"Button2"_s << QRect(673, 469, 75, 25);
}

void tst_Form::placesAndSizes()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QWidget *widget = Form1->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(placeOf(widget), rect);
}

void tst_Form::pageAreaAndLabels()
{
    showForm();
    const Controls controls(Form1);
    for (QWidget *sheet : {controls.TabSheet1, controls.TabSheet2}) {
        controls.PageControl1->setCurrentWidget(sheet);
        QCOMPARE(QRect(sheet->mapTo(controls.PageControl1, QPoint(0, 0)), sheet->size()), design::SheetRect);
    }
    controls.PageControl1->setCurrentIndex(0);
    // The tab buttons stand in the row above the page area.
    const QRect firstButton = controls.PageControl1->buttonTabBar()->buttonRect(0);
    QVERIFY(firstButton.bottom() < 37);

    // Labels size themselves to their texts.
    for (QLabel *label : {controls.Label1, controls.Label2}) {
        const QFontMetrics metrics(label->font());
        QCOMPARE(label->size(), QSize(metrics.horizontalAdvance(label->text()), 19));
    }
    QCOMPARE(placeOf(controls.Label1).topLeft(), QPoint(45, 469));
    QCOMPARE(placeOf(controls.Label2).topLeft(), QPoint(312, 144));
}

void tst_Form::windowIsFixedWithCaption()
{
    // The client area keeps its design size inside the skin's frame of a 28-pixel caption and 4-pixel
    // borders; the window cannot be resized.
    QCOMPARE(Form1->contentsRect(), QRect(QPoint(design::Border, design::CaptionHeight), design::ClientSize));
    QCOMPARE(Form1->size(), design::OuterSize);
    QCOMPARE(Form1->minimumSize(), design::OuterSize);
    QCOMPARE(Form1->maximumSize(), design::OuterSize);
    const Qt::WindowFlags flags = Form1->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(Form1->windowTitle(), design::Caption);
    QCOMPARE(ProductCode, design::ProductCode);
}

void tst_Form::textsShowWhole_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("Exit button") << u"Button1"_s << design::Exit.toString();
    QTest::newRow("update button") << u"Button2"_s << design::Update.toString();
    QTest::newRow("promotional link") << u"Label1"_s << design::PromoLink.toString();
    QTest::newRow("About text") << u"Label2"_s << design::SiteName + u' ' + QUrl(links::SiteBaseUrl()).host();
    QTest::newRow("status notice") << u"StatusPanel"_s << design::Notice.toString();
}

void tst_Form::textsShowWhole()
{
    // Each text is the design's, in one line, with room for all of it in its control.
    QFETCH(QString, control);
    QFETCH(QString, text);
    auto *widget = Form1->findChild<QWidget *>(control);
    QVERIFY(widget);
    const QString shown = widget->property("text").toString();
    QCOMPARE(shown, text);
    const int width = QFontMetrics(widget->font()).horizontalAdvance(shown);
    QVERIFY2(width <= widget->contentsRect().width(),
             qPrintable(u"%1 needs %2 pixels, has %3"_s.arg(shown).arg(width).arg(widget->contentsRect().width())));
}

void tst_Form::tabsShowWhole()
{
    const Controls controls(Form1);
    QCOMPARE(controls.PageControl1->count(), 2);
    const QStringList texts = {design::RecipesTab.toString(), design::AboutTab.toString()};
    for (int tab = 0; tab < 2; ++tab) {
        QCOMPARE(controls.PageControl1->tabText(tab), texts[tab]);
        const int width = QFontMetrics(controls.PageControl1->buttonTabBar()->font()).horizontalAdvance(texts[tab]);
        QVERIFY(width < controls.PageControl1->buttonTabBar()->buttonRect(tab).width());
        // The About tab's image index has no images to show.
        QVERIFY(controls.PageControl1->tabIcon(tab).isNull());
    }
    QCOMPARE(controls.PageControl1->currentWidget(), controls.TabSheet1);
}

void tst_Form::promotionalLinkLooksLikeOne()
{
    const Controls controls(Form1);
    QCOMPARE(controls.Label1->palette().color(QPalette::WindowText), QColor(255, 0, 255));
    QCOMPARE(controls.Label1->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(controls.Label1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(controls.Label1->font().underline(), false);
    // The About tab's text is no link.
    QCOMPARE(controls.Label2->cursor().shape(), Qt::ArrowCursor);
}

void tst_Form::statusBarAndVersionField()
{
    const Controls controls(Form1);
    QCOMPARE(controls.Edit_SoftVer->text(), design::VersionText);
    QVERIFY(controls.Edit_SoftVer->isHidden());
    QCOMPARE(controls.StatusBar1->font(), QApplication::font("QStatusBar"));
    QVERIFY(!controls.StatusBar1->isSizeGripEnabled());
}

void tst_Form::listHoldsCatalogueUnselected()
{
    const Controls controls(Form1);
    QCOMPARE(controls.ListBox1->count(), 200);
    for (int position = 0; position < 200; ++position)
        QCOMPARE(controls.ListBox1->item(position)->text(), catalogue::RecipeCatalogue::title(position + 1));
    QVERIFY(!controls.ListBox1->isSortingEnabled());
    QCOMPARE(controls.ListBox1->ItemIndex(), -1);
    QCOMPARE(controls.ListBox1->visualItemRect(controls.ListBox1->item(1)).height(), 19);
}

void tst_Form::focusStartsOnExitButton()
{
    showForm();

    QCOMPARE(QApplication::focusWidget(), Controls(Form1).Button1);
}

void tst_Form::enterPressesOnlyTheFocusedButton()
{
    showForm();
    const Controls controls(Form1);
    QSignalSpy exit(controls.Button1, &QPushButton::clicked);
    QSignalSpy update(controls.Button2, &QPushButton::clicked);

    controls.Button2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(controls.Button2, Qt::Key_Return);
    QCOMPARE(update.size(), 1);
    controls.ListBox1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(controls.ListBox1, Qt::Key_Return);
    QTest::keyClick(controls.ListBox1, Qt::Key_Escape);
    QCOMPARE(update.size(), 1);
    QCOMPARE(exit.size(), 0);
    QVERIFY(Form1->isVisible());
}

void tst_Form::tabOrder_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("order");
    const QStringList recipes = {u"Button2"_s, u"PageControl1"_s, u"ListBox1"_s, u"WebBrowser1"_s, u"Button1"_s};
    QStringList reversed(recipes.rbegin() + 1, recipes.rend());
    reversed.append(u"Button1"_s);
    const Qt::KeyboardModifiers forward = Qt::NoModifier, backward = Qt::ShiftModifier;
    QTest::newRow("recipes tab, forward") << 0 << forward << recipes;
    QTest::newRow("recipes tab, backward") << 0 << backward << reversed;
    QTest::newRow("about tab, forward") << 1 << forward << QStringList{u"Button2"_s, u"PageControl1"_s, u"Button1"_s};
    QTest::newRow("about tab, backward") << 1 << backward << QStringList{u"PageControl1"_s, u"Button2"_s, u"Button1"_s};
}

void tst_Form::tabOrder()
{
    QFETCH(int, sheet);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, order);

    showForm();
    const Controls controls(Form1);
    controls.PageControl1->setCurrentIndex(sheet);
    controls.Button1->setFocus(Qt::OtherFocusReason);

    // A control that hands its focus to an inner part (the tab row, the page view) counts as itself.
    const auto owner = [&controls](QWidget *focus) -> QString {
        for (QWidget *w = focus; w; w = w->parentWidget()) {
            if (w == controls.PageControl1 || w == controls.WebBrowser1 || w == controls.ListBox1
                || w == controls.Button1 || w == controls.Button2)
                return w->objectName();
        }
        return focus ? focus->objectName() : u"(none)"_s;
    };
    QStringList visited;
    for (int step = 0; step < order.size(); ++step) {
        const QString before = owner(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        // The page view answers the key in its own process, a little later.
        QTRY_VERIFY_WITH_TIMEOUT(owner(QApplication::focusWidget()) != before, 5000);
        visited.append(owner(QApplication::focusWidget()));
    }
    QCOMPARE(visited, order);
    controls.PageControl1->setCurrentIndex(0);
}

void tst_Form::otherTextHeightScalesEverything()
{
    // A face of another text height in place of the design face: the whole window follows the text.
    const QString face = u"微软雅黑"_s;
    const QStringList substitutes = QFont::substitutes(face);
    QFont::removeSubstitutions(face);
    QFont::insertSubstitution(face, u"DejaVu Sans"_s);
    const FreshForm scaled;
    const qreal s = faceScaleOf(scaled->font());
    QFont::removeSubstitutions(face);
    QFont::insertSubstitutions(face, substitutes);

    QVERIFY2(s != 1, "the stand-in face should measure differently");
    const auto scale = [s](const QRect &rect) { return formgeometry::scaleRect(rect, s); };
    const Controls controls(scaled.get());
    QCOMPARE(scaled->size(), formgeometry::scaleSize(design::ClientSize, s));
    QCOMPARE(controls.Button1->geometry(), scale(QRect(763, 469, 75, 25)));
    QCOMPARE(controls.StatusBar1->geometry(), scale(QRect(0, 500, 846, 19)));
    // The list fills its sheet's height: the page area's.
    const QRect list = scale(QRect(0, 0, 193, 426));
    QCOMPARE(controls.ListBox1->geometry(),
             QRect(list.topLeft(), QSize(list.width(), scale(design::SheetRect).height())));
    QCOMPARE(controls.PageControl1->buttonTabBar()->rowHeight(), scale(design::SheetRect).top());
    QCOMPARE(controls.Label1->pos(), scale(QRect(45, 469, 130, 19)).topLeft());
    const qreal dpi = scaled->screen()->logicalDotsPerInch();
    QCOMPARE(pixelHeightOf(scaled->font(), dpi), 13 * s);
    QCOMPARE(pixelHeightOf(controls.Label1->font(), dpi), 13 * s);
    QCOMPARE(controls.ListBox1->ItemHeight(), textHeightOf(scaled->font()));
}

void tst_Form::resolutionScalesTheWindow()
{
    // Run at 96 dpi and again at other resolutions (QT_FONT_DPI with the toolkit's own scaling off):
    // the window, its fonts and its frame follow the resolution exactly, times the face's share.
    const FreshForm form;
    const Controls controls(form.get());
    const qreal dpi = form->screen()->logicalDotsPerInch();
    const qreal s = dpi / 96 * faceScaleOf(form->font());
    QCOMPARE(form->size(), formgeometry::scaleSize(design::ClientSize, s));
    QCOMPARE(pixelHeightOf(form->font(), dpi), 13 * s);
    // The link's own font is the design's, scaled once: the resolution must not reach it twice.
    QCOMPARE(pixelHeightOf(controls.Label1->font(), dpi), 13 * s);
    // The list fills its sheet's height, with no strip below it.
    QCOMPARE(controls.ListBox1->height(), formgeometry::scaleRect(design::SheetRect, s).height());
}

void tst_Form::heldFontIsTheLargestDrawnWhole_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("text");
    // The notice in the design's panel: its lines at the toolkit's small font can pass the room by a
    // pixel while its glyphs stand inside; at a large font it must come down.
    QTest::newRow("small font") << 12 << 14 << design::Notice.toString();
    QTest::newRow("large font") << 21 << 14 << design::Notice.toString();
    QTest::newRow("very large font") << 37 << 14 << design::Notice.toString();
    QTest::newRow("Latin with descenders") << 21 << 14 << u"Typography, gjpqy"_s;
    QTest::newRow("room to spare") << 12 << 40 << design::Notice.toString();
    QTest::newRow("no room") << 12 << 0 << design::Notice.toString();
}

void tst_Form::heldFontIsTheLargestDrawnWhole()
{
    QFETCH(int, pixels);
    QFETCH(int, room);
    QFETCH(QString, text);
    QFont font = QApplication::font("QStatusBar");
    font.setPixelSize(pixels);
    const QFont held = textfit::largestSizeThatFits(font, text, room);
    const int heldPixels = QFontInfo(held).pixelSize();
    QVERIFY(heldPixels <= pixels && heldPixels >= 1);
    if (room == 0)
        return;
    QVERIFY2(textfit::drawnWhole(held, text, room), qPrintable(u"%1 px"_s.arg(heldPixels)));
    if (heldPixels < pixels) {
        QFont larger = held;
        larger.setPixelSize(heldPixels + 1);
        QVERIFY2(!textfit::drawnWhole(larger, text, room), qPrintable(u"%1 px would fit"_s.arg(heldPixels + 1)));
    }
    if (room >= 2 * pixels)
        QCOMPARE(heldPixels, pixels);
}

void tst_Form::largeStatusBarFontStaysInItsBar()
{
    // The desktop's status-bar font at 16 points and at 28: the notice's lines fit the bar, which
    // keeps the design's height.
    for (const int points : {16, 28}) {
        const QFont before = QApplication::font("QStatusBar");
        QFont large = before;
        large.setPointSize(points);
        QApplication::setFont(large, "QStatusBar");
        const FreshForm form;
        QApplication::setFont(before, "QStatusBar");
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const Controls controls(form.get());
        QCOMPARE(controls.StatusBar1->size(), QSize(846, 19));
        auto *panel = controls.StatusBar1->findChild<QLabel *>(u"StatusPanel"_s);
        QVERIFY(panel);
        // The notice's ink as the panel draws it, against the same text drawn with room to spare: a cut
        // glyph makes the panel's ink shorter.
        QImage inPanel(panel->size(), QImage::Format_ARGB32);
        inPanel.fill(Qt::transparent);
        panel->render(&inPanel, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage free(panel->width(), panel->height() * 4, QImage::Format_ARGB32);
        free.fill(Qt::transparent);
        {
            QPainter painter(&free);
            painter.setFont(panel->font());
            painter.drawText(0, panel->height() * 2, panel->text());
        }
        const int drawn = textfit::inkRowsOf(inPanel);
        const int whole = textfit::inkRowsOf(free);
        QVERIFY2(drawn == whole, qPrintable(u"%1 pt: %2 rows of ink of %3"_s.arg(points).arg(drawn).arg(whole)));
        // Larger than the toolkit's own small font, which it would be no use falling back to.
        QVERIFY2(drawn >= 12, qPrintable(u"%1 pt: ink %2 rows high"_s.arg(points).arg(drawn)));
    }
}

QUELVARO_GUI_TEST_MAIN(tst_Form)

#include "tst_form.moc"
