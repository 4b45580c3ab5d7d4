#include "skinengine.h"

#include "skinframe.h"
#include "skinstyle.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace skin {
namespace {

const char ThemedProperty[] = "quelvaro.skinned";

// Which of the skin's kinds of control a widget is, by its class; none for what the skin never draws
// (labels, a web view, a plain widget).
std::optional<SkinData::SkinControl> kindOf(const QWidget *widget)
{
    using Kind = SkinData::SkinControl;
    if (const auto *menu = qobject_cast<const QMenu *>(widget))
        return menu->property(SkinFrame::WindowMenuProperty).toBool() ? Kind::xcSystemMenu : Kind::xcPopupMenu;
    if (qobject_cast<const QPushButton *>(widget))
        return Kind::xcButton;
    if (qobject_cast<const QToolButton *>(widget))
        return Kind::xcSpeedButton;
    if (qobject_cast<const QCheckBox *>(widget))
        return Kind::xcCheckBox;
    if (qobject_cast<const QRadioButton *>(widget))
        return Kind::xcRadioButton;
    if (qobject_cast<const QTabBar *>(widget) || qobject_cast<const QTabWidget *>(widget))
        return Kind::xcTab;
    if (qobject_cast<const QStatusBar *>(widget))
        return Kind::xcStatusBar;
    // A list's border and its scroll bars are the scroll bar's kind.
    if (qobject_cast<const QScrollBar *>(widget) || qobject_cast<const QAbstractScrollArea *>(widget))
        return Kind::xcScrollbar;
    if (qobject_cast<const QLineEdit *>(widget))
        return Kind::xcEdit;
    if (qobject_cast<const QComboBox *>(widget))
        return Kind::xcCombo;
    if (qobject_cast<const QAbstractSpinBox *>(widget))
        return Kind::xcSpin;
    if (qobject_cast<const QProgressBar *>(widget))
        return Kind::xcProgress;
    if (qobject_cast<const QSlider *>(widget))
        return Kind::xcTrackBar;
    if (qobject_cast<const QGroupBox *>(widget))
        return Kind::xcGroupBox;
    if (qobject_cast<const QMenuBar *>(widget))
        return Kind::xcMainMenu;
    if (qobject_cast<const QToolBar *>(widget))
        return Kind::xcToolbar;
    return std::nullopt;
}

} // namespace

SkinEngine::SkinEngine(const Skin &skin, const SkinData::Settings &settings, QObject *owner)
    : m_skin(skin)
    , m_style(std::make_unique<SkinStyle>(skin, !(settings.Options & SkinData::xoNoFocusRect)))
    , m_settings(settings)
    , m_owner(owner)
{
    qApp->installEventFilter(this);
}

SkinEngine::~SkinEngine()
{
    qApp->removeEventFilter(this);
}

void SkinEngine::setScale(qreal factor)
{
    m_style->setSkin(scaledSkin(m_skin, factor));
}

bool SkinEngine::isThemed(const QWidget *window)
{
    return window && window->property(ThemedProperty).toBool();
}

bool SkinEngine::themesWindow(const QWidget *window) const
{
    return m_settings.SkinFormtype == SkinData::sfMainform || window == m_owner;
}

bool SkinEngine::isDisabled(const QWidget *widget) const
{
    // A tagged control keeps the system's look whole, its inner parts (a list's scroll bars, a tab
    // control's tabs, a status bar's panels) with it.
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant tag = w->property("Tag");
        if (tag.isValid() && tag.toInt() == m_settings.DisableTag)
            return true;
    }
    return false;
}

bool SkinEngine::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here: the three that matter are told apart first.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Enter && type != QEvent::Polish && type != QEvent::Show) || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (type == QEvent::Enter) {
        if (auto *frame = widget->isWindow()
                              ? nullptr
                              : widget->window()->findChild<SkinFrame *>(QString(), Qt::FindDirectChildrenOnly))
            frame->pointerEnteredControl();
        return false;
    }
    if (type == QEvent::Show) {
        // A control the window left alone while it was hidden.
        if (!widget->isWindow() && isThemed(widget->window()))
            themeControl(widget);
        return false;
    }
    // Polished just before it is first shown: the moment to theme a window, before its native window
    // is on screen.
    if (widget->isWindow()) {
        const Qt::WindowType windowType = widget->windowType();
        const bool popupMenu = windowType == Qt::Popup && qobject_cast<QMenu *>(widget);
        // A popup menu goes with the window it opens from.
        const QWidget *themedBy = popupMenu && widget->parentWidget() ? widget->parentWidget()->window() : widget;
        if (isDisabled(widget) || !themesWindow(themedBy))
            return false;
        if ((windowType == Qt::Window || windowType == Qt::Dialog) && !widget->size().isEmpty())
            themeWindow(widget);
        else if (popupMenu)
            themeControl(widget);
    } else if (isThemed(widget->window())) {
        themeControl(widget);
    }
    return false;
}

void SkinEngine::themeWindow(QWidget *window)
{
    if (isThemed(window))
        return;
    window->setProperty(ThemedProperty, true);
    window->setPalette(m_style->skinPalette());
    new SkinFrame(window, m_style->skin(), bool(m_settings.Options & SkinData::xoCaptionButtonHint));
    // What is shown now; what is hidden (a field never shown, a tab not chosen) is themed when it
    // first shows, which spares the start the work.
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control->isVisibleTo(window))
            themeControl(control);
    }
}

void SkinEngine::themeControl(QWidget *control)
{
    if (control->style() == m_style.get())
        return;
    if (isDisabled(control)) {
        // Keeps the system's look, whatever the window around it: every colour of its own.
        const QPalette system = QApplication::palette(control);
        QPalette own;
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = QPalette::ColorGroup(group);
                const auto r = QPalette::ColorRole(role);
                own.setBrush(g, r, system.brush(g, r));
            }
        }
        control->setPalette(own);
        return;
    }
    if (auto *label = qobject_cast<QLabel *>(control); label && qobject_cast<QStatusBar *>(label->parentWidget())
                                                       && (m_settings.SkinControls & SkinData::xcStatusBar)) {
        // A status bar's panel text: black, 2 pixels in, which is where the bar's own layout puts it.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, m_style->skin().text);
        label->setPalette(palette);
        label->setIndent(0);
    }
    const std::optional<SkinData::SkinControl> kind = kindOf(control);
    if (!kind || !(m_settings.SkinControls & *kind))
        return;
    if (qobject_cast<QMenu *>(control))
        control->setPalette(m_style->skinPalette());
    control->setStyle(m_style.get());
}

} // namespace skin
