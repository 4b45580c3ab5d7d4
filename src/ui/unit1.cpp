#include "ui/unit1.h"

#include "catalogue/pagepath.h"
#include "catalogue/recipecatalogue.h"
#include "core/application.h"
#include "identity/identity.h"
#include "links/siteaddress.h"
#include "platform/executable.h"
#include "platform/fonts.h"
#include "platform/opener.h"
#include "platform/startupclock.h"
#include "platform/windowsystem.h"
#include "skin/skindata.h"
#include "textfit.h"
#include "ui/formgeometry.h"
#include "ui_unit1.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cmath>

using namespace Qt::StringLiterals;

const QString ProductTitle = identity::ProductTitle.toString();
QString ProductCode;
TForm1 *Form1 = nullptr;

namespace {

const QString StatusNotice = u"本软件所载药酒方仅供参考，请在医师指导下使用。"_s;

// Above and below the status bar's panel, and before it: its layout's.
constexpr int StatusBarMargins = 5;
constexpr int StatusBarLeadingSpace = 2;

int textHeightOf(const QFont &font)
{
    return QFontMetrics(font).size(Qt::TextSingleLine, u"0"_s).height();
}

// The face's text height as at the design's resolution, on a device of one pixel per pixel: on the
// screen, the toolkit's own scaling rounds the face's metrics in its screen pixels first.
int designTextHeightOf(QFont font)
{
    font.setPixelSize(formgeometry::DesignFontHeight);
    QImage device(1, 1, QImage::Format_ARGB32);
    constexpr int DotsPerMeter = 3780; // 96 per inch
    device.setDotsPerMeterX(DotsPerMeter);
    device.setDotsPerMeterY(DotsPerMeter);
    return QFontMetrics(font, &device).size(Qt::TextSingleLine, u"0"_s).height();
}

// `font` with its characters `pixels` high in the window's coordinates, whole or not.
QFont withHeight(QFont font, qreal pixels, qreal pixelsPerInch)
{
    if (pixels == std::floor(pixels))
        font.setPixelSize(int(pixels));
    else
        font.setPointSizeF(pixels * 72 / pixelsPerInch);
    return font;
}

// Screen readers announce the main window as a window (a frame), as they do dialogs and main windows.
QAccessibleInterface *accessibleForm(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<TForm1 *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_openAddress(platform::openAddress)
{
    Form1 = this;
    static const bool accessibleFormInstalled = (QAccessible::installFactory(accessibleForm), true);
    Q_UNUSED(accessibleFormInstalled);
    // The window's font before its controls, so that each is made in it rather than made again.
    QFont font(platform::WindowFace.toString());
    font.setPixelSize(formgeometry::DesignFontHeight);
    // (A resolution in whole pixels per inch: the toolkit's logical one under its own scaling can be a
    // hair off 96.)
    m_scale = formgeometry::windowScale(qRound(screen()->logicalDotsPerInch()), designTextHeightOf(font));
    setFont(withHeight(font, formgeometry::DesignFontHeight * m_scale, screen()->logicalDotsPerInch()));
    Ui::TForm1 description;
    description.setupUi(this);
    platform::noteStartup("controls made");
    StatusBar1 = description.StatusBar1;
    Button1 = description.Button1;
    Edit_SoftVer = description.Edit_SoftVer;
    Button2 = description.Button2;
    PageControl1 = description.PageControl1;
    TabSheet1 = description.TabSheet1;
    TabSheet2 = description.TabSheet2;
    ListBox1 = description.ListBox1;
    Label1 = description.Label1;
    Label2 = description.Label2;
    WebBrowser1 = description.WebBrowser1;
    // The page view's pages reach the folder of pages beside the executable, and nothing else.
    WebBrowser1->setPageFolder(catalogue::RecipePageFolder(catalogue::ExeDir(platform::ExeName())));
    // The description's version text, as the product's identity gives it.
    Edit_SoftVer->setText(identity::VersionText.toString());
    // The skin, application-wide, as its stored settings say; read while the window is built.
    SkinData1 = new skin::SkinData(this, skin::SkinData::builtInSkinStream(), skin::SkinData::Settings());
    SkinData1->setObjectName(u"SkinData1"_s);
    platform::noteStartup("skin read");
    applyWindowSettings();
    ListBox1->addItems(catalogue::RecipeCatalogue::titles());
    platform::noteStartup("titles listed");
    scaleToScreen();
    bindHandlers();
    // The first control in the tab order has the focus when the window is first activated.
    focusNextPrevChild(true);
}

TForm1::~TForm1() = default;

void TForm1::applyWindowSettings()
{
    // The promotional link has a font of its own: the window's face at the design's height, in its own
    // colour, scaled with the window (scaleToScreen).

    Label2->setText(identity::Maker % u' ' % QUrl(links::SiteBaseUrl()).host());

    // The status bar keeps the system's status-bar font (see scaleToScreen) and colour, not the window's.
    auto *panel = new QLabel(StatusNotice, StatusBar1);
    panel->setObjectName(u"StatusPanel"_s);
    panel->setTextFormat(Qt::PlainText);
    panel->setForegroundRole(QPalette::ButtonText);
    StatusBar1->addWidget(panel, 1);
}

void TForm1::scaleToScreen()
{
    const QSize designClient = size();
    const int designTabRow = PageControl1->tabRowHeight();
    const QRect designPageArea(0, designTabRow, PageControl1->width(), PageControl1->height() - designTabRow);
    const QScreen *display = screen();
    const qreal pixelsPerInch = display->logicalDotsPerInch();

    // Where the window at its scale would reach past the screen's free area, it is drawn smaller.
    const QSize designOuter = designClient.grownBy(SkinData1->frameMargins());
    const qreal fitting = formgeometry::fittingScale(m_scale, designOuter, display->availableGeometry().size(),
                                                     display->devicePixelRatio());
    if (fitting != m_scale) {
        m_scale = fitting;
        QFont font = this->font();
        setFont(withHeight(font, formgeometry::DesignFontHeight * m_scale, pixelsPerInch));
    }
    const qreal scale = m_scale;
    ListBox1->setItemHeight(textHeightOf(font()));
    if (scale != 1) {
        const auto scaleChildren = [scale](QWidget *parent) {
            const QList<QWidget *> controls = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            for (QWidget *control : controls)
                control->setGeometry(formgeometry::scaleRect(control->geometry(), scale));
        };
        scaleChildren(this);
        scaleChildren(TabSheet1);
        scaleChildren(TabSheet2);
    }
    Label1->setFont(withHeight(font(), formgeometry::DesignFontHeight * scale, pixelsPerInch));
    // The frame, the skin's controls and the page follow the window's scale.
    SkinData1->setScale(scale);
    WebBrowser1->setZoomFactor(scale);
    // The notice stays whole in its bar, however large the desktop's status-bar font: the bar keeps
    // the design's height, with its panel's margins.
    StatusBar1->setFont(textfit::largestSizeThatFits(QApplication::font("QStatusBar"), StatusNotice,
                                                     StatusBar1->height() - StatusBarMargins));
    // The bar's own spacing before its panel is two of the toolkit's pixels, which its own scaling
    // scales with the window: where it is off, the panel makes up the rest of the window's scale.
    if (auto *panel = StatusBar1->findChild<QLabel *>(u"StatusPanel"_s))
        panel->setContentsMargins(qRound(StatusBarLeadingSpace * scale) - StatusBarLeadingSpace, 0, 0, 0);
    const QRect pageArea = formgeometry::scaleRect(designPageArea, scale);
    PageControl1->setTabRowHeight(pageArea.top());
    PageControl1->setScale(scale);
    // The list stands at its sheet's left edge and fills its height: the page area's height, which its
    // own scaled height can miss by a pixel.
    ListBox1->resize(ListBox1->width(), pageArea.height());
    // The labels size themselves to their texts.
    Label1->adjustSize();
    Label2->adjustSize();
    setFixedSize(formgeometry::scaleSize(designClient, scale));
}

void TForm1::bindHandlers()
{
    connect(Button1, &QPushButton::clicked, this, [this] { core::callHandler([this] { Button1Click(Button1); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { core::callHandler([this] { Button2Click(Button2); }); });
    connect(Label1, &ui::LinkLabel::OnClick, this, [this] { core::callHandler([this] { Label1Click(Label1); }); });
    connect(ListBox1, &ui::ListBox::OnClick, this, [this] { core::callHandler([this] { ListBox1Click(ListBox1); }); });
    // The page view belongs to the window: when its engine cannot start, start-up has failed.
    connect(WebBrowser1, &viewer::WebBrowser::engineFailed, this,
            [](std::exception_ptr error) { core::Application::instance()->failStartup(std::move(error)); });
}

void TForm1::FormCreate(QObject *)
{
    ProductCode = identity::ProductCode.toString();
    const QString version = Edit_SoftVer->text();
    Form1->setWindowTitle(ProductTitle + version);
}

void TForm1::Button1Click(QObject *)
{
    close();
}

void TForm1::ListBox1Click(QObject *)
{
    WebBrowser1->setSilent(true);
    const QString directory = catalogue::ExeDir(platform::ExeName());
    const int pageNumber = catalogue::RecipePageNumber(ListBox1->ItemIndex());
    const QString path = catalogue::RecipePagePath(directory, pageNumber);
    WebBrowser1->Navigate(path);
}

void TForm1::Button2Click(QObject *)
{
    const QString version = Edit_SoftVer->text();
    m_openAddress(links::UpdatePageUrl(ProductCode, version), this);
}

void TForm1::Label1Click(QObject *)
{
    const QString version = Edit_SoftVer->text();
    m_openAddress(links::PromoLinkUrl(ProductCode, version), this);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        placeOnDesktop();
    }
}

bool TForm1::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        platform::noteStartup("first paint");
        // Told once this paint has reached the screen.
        QTimer::singleShot(0, this, &TForm1::firstPainted);
    }
    // A window manager that has not told the size of its frame by the first showing tells it by the
    // first paint or activation; the first placement is then made again with the real outer size.
    if (!m_placedOuterSize.isEmpty() && (event->type() == QEvent::Paint || event->type() == QEvent::WindowActivate)) {
        if (const std::optional<QSize> outer = formgeometry::outerSize(geometry(), frameGeometry())) {
            if (*outer != m_placedOuterSize)
                placeOnDesktop();
            m_placedOuterSize = QSize();
        }
    }
    return QWidget::event(event);
}

void TForm1::placeOnDesktop()
{
    // Where the compositor places every window itself, there is nothing to place nor to wait for.
    if (!platform::windowSystem().placesWindows)
        return;
    // The frame's outer corner is placed, so the window manager's frame is part of the centred size;
    // until the frame is known, the window is taken to have none.
    m_placedOuterSize = formgeometry::outerSize(geometry(), frameGeometry()).value_or(size());
    windowHandle()->setFramePosition(formgeometry::desktopCenter(m_placedOuterSize, screen()->virtualGeometry()));
}

QList<QWidget *> TForm1::tabStops() const
{
    // The window's one tab order (the description leaves it to the form).
    return {Button1, Edit_SoftVer, Button2, PageControl1, ListBox1, WebBrowser1};
}

bool TForm1::focusNextPrevChild(bool next)
{
    // The tab order is followed here rather than through the toolkit's focus chain:
    // the tab row and the page view take their focus through inner widgets that the chain cannot keep
    // in place (the view creates its own later).
    const QList<QWidget *> stops = tabStops();
    const auto canTakeFocus = [this](QWidget *control) {
        QWidget *target = control;
        while (target->focusProxy())
            target = target->focusProxy();
        return control->isVisibleTo(this) && control->isEnabled() && (target->focusPolicy() & Qt::TabFocus);
    };
    // The focus belongs to the innermost control that holds it; a container comes before its children.
    qsizetype current = -1;
    if (QWidget *focus = focusWidget()) {
        for (qsizetype i = 0; i < stops.size(); ++i) {
            if (focus == stops[i] || stops[i]->isAncestorOf(focus))
                current = i;
        }
    }
    const qsizetype count = stops.size();
    qsizetype candidate = current < 0 ? (next ? count - 1 : 0) : current;
    for (qsizetype step = 0; step < count; ++step) {
        candidate = (candidate + (next ? 1 : count - 1)) % count;
        if (canTakeFocus(stops[candidate])) {
            stops[candidate]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // No question is asked: closing the main window ends the program.
    event->accept();
    QCoreApplication::quit();
}
