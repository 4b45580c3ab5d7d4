#include "skinframe.h"

#include "platform/windowsystem.h"
#include "skin/framegeometry.h"
#include "windowmenu.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleHints>
#include <QSurfaceFormat>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace skin {
namespace {

bool holdsColour(const QImage &image, const QColor &colour)
{
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == wanted)
                return true;
        }
    }
    return false;
}

} // namespace

SkinFrame::SkinFrame(QWidget *window, const Skin &skin, bool hints)
    : QObject(window)
    , m_window(window)
    , m_skin(skin)
    , m_hints(hints)
    // A dialog, a message box among them, is modal or short-lived: minimized, it would hold the window
    // behind it with nothing on screen. It gets the close button only.
    , m_buttons(window->windowType() == Qt::Dialog ? QList<CaptionButton>{Close}
                                                   : QList<CaptionButton>{Close, Maximize, Minimize})
    , m_frameHasCutOut(holdsColour(skin.frame.image(), skin.cutOut))
    , m_windowSystem(platform::windowSystem())
{
    takeOverFrame();
    window->installEventFilter(this);
    auto *menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window);
    connect(menuKey, &QShortcut::activated, this,
            [this] { showWindowMenu(m_window->mapToGlobal(QPoint(iconRect().left(), m_skin.captionHeight))); });
    window->setMouseTracking(true);
    // The caption buttons' timer: their looks follow the pointer at each step, and their hints when the
    // skin shows hints. It runs only while the pointer may be on a button or a hint is due: each step
    // asks the display where the pointer is, which would wake the program four times a second at rest.
    m_captionTimer.setInterval(CaptionHintSchedule::StepMs);
    connect(&m_captionTimer, &QTimer::timeout, this, &SkinFrame::captionStep);
    wakeCaptionTimer();
}

void SkinFrame::wakeCaptionTimer()
{
    if (!m_captionTimer.isActive())
        m_captionTimer.start();
}

void SkinFrame::takeOverFrame()
{
    const QMargins frame = frameMargins(m_skin);
    const bool fixed = m_window->minimumSize() == m_window->maximumSize();
    const QSize client = m_window->size();

    // Where the mask leaves the cut-out on screen, the window paints it clear, which takes an alpha
    // channel. A window is polished after its native window was made, which took its format then:
    // where that has no alpha (Qt 6.11 on Wayland keeps the first format; earlier Qt read the new one
    // later), the native window, not yet shown, is made again with one.
    if (!m_windowSystem.maskCutsOutline) {
        m_window->setAttribute(Qt::WA_TranslucentBackground);
        if (QWindow *handle = m_window->windowHandle()) {
            QSurfaceFormat format = handle->requestedFormat();
            format.setAlphaBufferSize(8);
            handle->setFormat(format);
            if (handle->handle() && !handle->format().hasAlpha() && !handle->isVisible()) {
                handle->destroy();
                handle->create();
            }
        }
    }
    // (A window that customizes its title bar keeps it: the customizing goes with the window manager's
    // frame.)
    m_window->setWindowFlags((m_window->windowFlags() & ~Qt::CustomizeWindowHint) | Qt::FramelessWindowHint);
    m_window->setContentsMargins(frame);
    if (!m_window->layout()) {
        // Controls placed by hand keep their places in the client area, which moves in by the frame.
        const QList<QWidget *> children = m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            if (!child->isWindow())
                child->move(child->pos() + QPoint(frame.left(), frame.top()));
        }
        const QSize outer = outerSize(m_skin, client);
        if (fixed)
            m_window->setFixedSize(outer);
        else
            m_window->resize(outer);
    }
    updateMask();
}

QRect SkinFrame::buttonRect(CaptionButton button) const
{
    // From the right edge, in the order of m_buttons.
    const qsizetype place = m_buttons.indexOf(button);
    if (place < 0)
        return {};
    return captionButtonRect(m_skin, m_window->width(), int(place));
}

QRect SkinFrame::iconRect() const
{
    return captionIconRect(m_skin);
}

QRect SkinFrame::captionRect() const
{
    return skin::captionRect(m_skin, m_window->width());
}

QRect SkinFrame::buttonPicture(CaptionButton button) const
{
    // Where paint() puts it on the screen: its corner on the screen pixel the window's coordinates put
    // it on, its size the picture's, drawn for the screen.
    const QRect rect = buttonRect(button);
    if (rect.isEmpty())
        return {};
    const qreal deviceScale = m_window->devicePixelRatioF();
    const QSize cell = m_skin.captionButtons.at(m_skin.scale * deviceScale).cell;
    return {QPoint(qRound(rect.left() * deviceScale), qRound(rect.top() * deviceScale)), cell};
}

SkinFrame::CaptionButton SkinFrame::buttonAt(const QPointF &position) const
{
    // Hit where its picture is, on the screen's pixels.
    const QPoint onScreen = (position * m_window->devicePixelRatioF()).toPoint();
    for (const CaptionButton button : m_buttons) {
        if (buttonPicture(button).contains(onScreen))
            return button;
    }
    return None;
}

SkinFrame::CaptionButton SkinFrame::buttonUnderPointer() const
{
    const QPoint pointer = QCursor::pos();
    if (QApplication::widgetAt(pointer) != m_window)
        return None;
    return buttonAt(m_window->mapFromGlobal(pointer));
}

void SkinFrame::pointerEnteredControl()
{
    setHovered(None);
}

void SkinFrame::paint()
{
    QPainter painter(m_window);
    // A translucent window gets no background from the toolkit: the client area's is painted here.
    if (!m_windowSystem.maskCutsOutline)
        painter.fillRect(m_window->rect(), m_window->palette().window());
    drawSliced(&painter, m_window->rect(), m_skin.frame, m_skin.scale);

    const QIcon icon = m_window->windowIcon();
    if (!icon.isNull()) {
        // The icon's image for the screen's pixels, unstretched on whole pixels.
        const QRect place = toDevicePixels(&painter, iconRect());
        const QPixmap image = icon.pixmap(place.size(), 1.0);
        const DevicePixelPainting device(&painter);
        painter.drawPixmap(place, image);
    }

    const QRect buttons = buttonRect(m_buttons.constLast());
    const int gap = qRound(6 * m_skin.scale);
    const QRect text(iconRect().right() + gap, 0, buttons.left() - iconRect().right() - 2 * gap, m_skin.captionHeight);
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    painter.setPen(m_skin.captionText);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(m_window->windowTitle(), Qt::ElideRight, text.width()));

    for (const CaptionButton button : m_buttons) {
        const int look = m_pressed == button && m_hovered == button ? 2 : m_hovered == button ? 1 : 0;
        drawCell(&painter, buttonRect(button).topLeft(), m_skin.captionButtons, m_skin.scale, look, int(button));
    }

    // The mask does not hold back paint: what it cuts from the outline is cleared last.
    if (!m_windowSystem.maskCutsOutline) {
        painter.setClipRegion(QRegion(m_window->rect()) - m_outline);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(m_window->rect(), Qt::transparent);
    }
}

void SkinFrame::updateMask()
{
    // The frame's cut-out pixels, wherever the frame puts them, and the rounded-off upper corners leave
    // the window's outline. Without cut-out pixels the corners alone do, which takes no drawing.
    const int radius = std::min({m_skin.cornerRadius, m_window->width() / 2, m_window->height()});
    if (!m_frameHasCutOut) {
        QRegion outline(m_window->rect());
        for (int y = 0; y < radius; ++y) {
            int cut = 0;
            while (cut < radius && isRoundedOff(cut, y, radius))
                ++cut;
            if (cut > 0) {
                outline -= QRect(0, y, cut, 1);
                outline -= QRect(m_window->width() - cut, y, cut, 1);
            }
        }
        setOutline(outline);
        return;
    }
    QImage outline(m_window->size(), QImage::Format_ARGB32);
    outline.fill(Qt::white);
    QPainter painter(&outline);
    drawSliced(&painter, outline.rect(), m_skin.frame, m_skin.scale);
    painter.end();
    const QRgb cutOut = m_skin.cutOut.rgb();
    for (int y = 0; y < radius; ++y) {
        for (int x = 0; x < radius; ++x) {
            if (isRoundedOff(x, y, radius)) {
                outline.setPixel(x, y, cutOut);
                outline.setPixel(outline.width() - 1 - x, y, cutOut);
            }
        }
    }
    setOutline(QBitmap::fromImage(outline.createMaskFromColor(cutOut, Qt::MaskInColor)));
}

void SkinFrame::setOutline(const QRegion &outline)
{
    m_outline = outline;
    if (m_windowSystem.maskCutsOutline) {
        m_window->setMask(outline);
        return;
    }
    // The window paints its cut-out clear, which a widget's mask would hold back (the cut-out would keep
    // whatever the backing store's memory held there). So only the native window is masked, which lets
    // the pointer through the cut-out.
    if (QWindow *handle = m_window->windowHandle())
        handle->setMask(outline);
}

void SkinFrame::setHovered(CaptionButton button)
{
    if (button != m_hovered) {
        m_hovered = button;
        m_window->update(captionRect());
    }
}

void SkinFrame::press(CaptionButton button)
{
    switch (button) {
    case Close:
        m_window->close();
        break;
    case Minimize:
        m_window->showMinimized();
        break;
    case Maximize:
    case None:
        // The window has no maximize box: its button is shown and does nothing.
        break;
    }
}

QMenu *SkinFrame::windowMenu()
{
    if (!m_menu) {
        m_menu = makeWindowMenu(m_window, m_buttons.contains(Minimize), m_windowSystem);
        m_menu->setProperty(WindowMenuProperty, true);
        connect(m_menu, &QMenu::aboutToHide, this, &SkinFrame::windowMenuClosing);
        // The menu held the pointer: where it closes, the window is told of no entering.
        connect(m_menu, &QMenu::aboutToHide, this, &SkinFrame::wakeCaptionTimer);
    }
    return m_menu;
}

void SkinFrame::windowMenuClosing()
{
    // The menu a click on the icon opened holds the pointer; the second click of a double click on the
    // icon closes the menu, pressed over the icon, and then the window, as on a system caption.
    const QRect icon(m_window->mapToGlobal(iconRect().topLeft()), iconRect().size());
    if (m_sinceIconPress.isValid()
        && !m_sinceIconPress.hasExpired(QGuiApplication::styleHints()->mouseDoubleClickInterval())
        && (QGuiApplication::mouseButtons() & Qt::LeftButton) && icon.contains(QCursor::pos()))
        QTimer::singleShot(0, this, [this] { press(Close); });
    m_sinceIconPress.invalidate();
}

void SkinFrame::showWindowMenu(const QPoint &globalPosition)
{
    windowMenu()->popup(globalPosition);
}

QString SkinFrame::hintText(CaptionButton button) const
{
    switch (button) {
    case Close:
        return u"Close"_s;
    case Minimize:
        return u"Minimize"_s;
    case Maximize:
        return (m_window->windowState() & Qt::WindowMaximized) ? u"Restore"_s : u"Maximize"_s;
    case None:
        break;
    }
    return {};
}

void SkinFrame::captionStep()
{
    if (m_pressed == None)
        setHovered(buttonUnderPointer());
    // Off the buttons with no hint to take down, nothing a step does can change the screen until the
    // pointer comes back, which the window is told of.
    if (m_hovered == None && m_pressed == None && !m_schedule.isShown() && m_schedule.button() < 0)
        m_captionTimer.stop();
    if (!m_hints)
        return;
    const CaptionHintSchedule::Action action = m_schedule.step(m_window->isActiveWindow() ? m_hovered : None);
    if (action == CaptionHintSchedule::Action::Hide && m_hint) {
        m_hint->hide();
    } else if (action == CaptionHintSchedule::Action::Show) {
        if (!m_hint) {
            m_hint = new QLabel(m_window, Qt::ToolTip);
            m_hint->setObjectName(u"CaptionButtonHint"_s);
            m_hint->setForegroundRole(QPalette::ToolTipText);
            m_hint->setBackgroundRole(QPalette::ToolTipBase);
            m_hint->setAutoFillBackground(true);
            m_hint->setMargin(2);
            m_hint->setFrameStyle(QFrame::Box | QFrame::Plain);
        }
        const auto button = static_cast<CaptionButton>(m_schedule.button());
        m_hint->setText(hintText(button));
        m_hint->adjustSize();
        // Its left edge at the button's, its top 24 pixels below the pointer.
        const QPoint buttonLeft = m_window->mapToGlobal(buttonRect(button).topLeft());
        const QPoint pointer = m_window->mapToGlobal(m_lastPointer);
        m_hint->move(buttonLeft.x(), pointer.y() + 24);
        m_hint->show();
    }
}

bool SkinFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        paint();
        return false;
    case QEvent::Resize:
        updateMask();
        return false;
    case QEvent::WinIdChange:
        // A native window made anew takes the outline again: only the widget's own mask would outlive it.
        if (!m_windowSystem.maskCutsOutline)
            setOutline(m_outline);
        return false;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
        m_window->update(captionRect());
        return false;
    case QEvent::WindowStateChange:
    case QEvent::ActivationChange:
        m_window->update(captionRect());
        // The window may have come back, or gone, under a pointer that stayed where it was.
        wakeCaptionTimer();
        return false;
    case QEvent::Show:
    case QEvent::Enter:
        wakeCaptionTimer();
        return false;
    case QEvent::Leave:
        setHovered(None);
        return false;
    case QEvent::MouseMove:
        pointerMoved(*static_cast<QMouseEvent *>(event));
        return false;
    case QEvent::MouseButtonPress:
        return buttonPressed(*static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return buttonReleased(*static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonDblClick:
        // A double click on the caption would maximize: the window has no maximize box. (On the icon, its
        // first click opened the window menu, which takes the second: see windowMenuClosing.)
        return captionRect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
    default:
        return false;
    }
}

void SkinFrame::pointerMoved(const QMouseEvent &mouse)
{
    m_lastPointer = mouse.position().toPoint();
    setHovered(buttonAt(mouse.position()));
    wakeCaptionTimer();
    if (m_dragPending && (mouse.buttons() & Qt::LeftButton)) {
        // Started on the first movement, so that a double click still arrives as one.
        m_dragPending = false;
        if (QWindow *handle = m_window->windowHandle())
            handle->startSystemMove();
    }
}

bool SkinFrame::buttonPressed(const QMouseEvent &mouse)
{
    const QPoint at = mouse.position().toPoint();
    if (!captionRect().contains(at))
        return false;
    const CaptionButton button = buttonAt(mouse.position());
    if (mouse.button() == Qt::RightButton) {
        // As on a system caption: the window menu at the pointer, anywhere but on a button.
        if (button == None)
            showWindowMenu(mouse.globalPosition().toPoint());
        return true;
    }
    if (mouse.button() != Qt::LeftButton)
        return false;
    if (button != None) {
        m_pressed = button;
        m_window->update(captionRect());
    } else if (iconRect().contains(at)) {
        m_sinceIconPress.start();
        showWindowMenu(m_window->mapToGlobal(QPoint(iconRect().left(), m_skin.captionHeight)));
    } else {
        m_dragPending = true;
    }
    return true;
}

bool SkinFrame::buttonReleased(const QMouseEvent &mouse)
{
    m_dragPending = false;
    if (mouse.button() != Qt::LeftButton || m_pressed == None)
        return false;
    const CaptionButton pressed = m_pressed;
    m_pressed = None;
    m_window->update(captionRect());
    // A press counts only when it is let go on the same button.
    if (buttonAt(mouse.position()) == pressed)
        press(pressed);
    return true;
}

} // namespace skin
