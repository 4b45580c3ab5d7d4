#include "skinengine.h"

#include "skinframe.h"
#include "skinstyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

namespace skin {
namespace {

const char ThemedProperty[] = "quelvaro.skinned";

bool isCoveredKind(const QWidget *widget)
{
    return qobject_cast<const QPushButton *>(widget) || qobject_cast<const QTabBar *>(widget)
           || qobject_cast<const QTabWidget *>(widget) || qobject_cast<const QStatusBar *>(widget)
           || qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QScrollBar *>(widget)
           || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QMenu *>(widget);
}

} // namespace

SkinEngine::SkinEngine(const Skin &skin, Settings settings, QObject *parent)
    : QObject(parent)
    , m_style(std::make_unique<SkinStyle>(skin, settings.focusRects))
    , m_settings(settings)
{
    qApp->installEventFilter(this);
}

SkinEngine::~SkinEngine()
{
    qApp->removeEventFilter(this);
}

bool SkinEngine::isThemed(const QWidget *window)
{
    return window && window->property(ThemedProperty).toBool();
}

bool SkinEngine::isDisabled(const QWidget *widget) const
{
    // A tagged control keeps the system's look whole, its inner parts (a list's scroll bars, a tab
    // control's tabs, a status bar's panels) with it.
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant tag = w->property("Tag");
        if (tag.isValid() && tag.toInt() == m_settings.disableTag)
            return true;
    }
    return false;
}

bool SkinEngine::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here: the two that matter are told apart first.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Enter && type != QEvent::Polish) || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (type == QEvent::Enter) {
        if (auto *frame = widget->isWindow()
                              ? nullptr
                              : widget->window()->findChild<SkinFrame *>(QString(), Qt::FindDirectChildrenOnly))
            frame->pointerEnteredControl();
        return false;
    }
    // Polished just before it is first shown: the moment to theme a window, before its native window
    // is on screen.
    if (widget->isWindow()) {
        const Qt::WindowType windowType = widget->windowType();
        if ((windowType == Qt::Window || windowType == Qt::Dialog) && !widget->size().isEmpty() && !isDisabled(widget))
            themeWindow(widget);
        else if (windowType == Qt::Popup && qobject_cast<QMenu *>(widget) && !isDisabled(widget))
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
    new SkinFrame(window, m_style->skin(), m_settings.captionButtonHints);
    for (QWidget *control : window->findChildren<QWidget *>())
        themeControl(control);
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
    if (qobject_cast<QMenu *>(control))
        control->setPalette(m_style->skinPalette());
    if (auto *label = qobject_cast<QLabel *>(control); label && qobject_cast<QStatusBar *>(label->parentWidget())) {
        // A status bar's panel text: black, 2 pixels in, which is where the bar's own layout puts it.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, m_style->skin().text);
        label->setPalette(palette);
        label->setIndent(0);
    }
    if (isCoveredKind(control))
        control->setStyle(m_style.get());
}

} // namespace skin
