/*
 * Draws widgets with the skin's images and colours on top of the Fusion style, which handles
 * whatever is not taken over here. The drawPrimitive(), drawControl() and drawComplexControl()
 * overrides sort out the elements the skin knows and pass them to helpers; these choose an image
 * row from the option's state and call drawSliced(), or fill device pixels directly. The style
 * holds one Skin, fixed at construction, and skinPalette() supplies matching colours for what the
 * base style still paints.
 */
#include "skinstyle.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>

namespace skin {
namespace {

// The values are row numbers in the button image, so their order is that of the art.
enum ButtonRow { Normal, Pressed, Disabled, Hover, Focused };
// Where a button's focus rectangle stands inside its edge.
constexpr int FocusInset = 3;
// Row numbers in the scroll bar image, in the order of the art.
enum ScrollRow { Track, Thumb, ThumbHover, ThumbPressed, Arrow, ArrowHover, ArrowPressed };

// The order of the tests decides between states that hold at once: a focused button held down
// under the pointer is Pressed, and a disabled one is Disabled whatever else is set. A checked
// button, State_On, looks pressed.
int buttonRow(const QStyle::State state)
{
    if (!(state & QStyle::State_Enabled))
        return Disabled;
    if (state & (QStyle::State_Sunken | QStyle::State_On))
        return Pressed;
    if (state & QStyle::State_MouseOver)
        return Hover;
    if (state & QStyle::State_HasFocus)
        return Focused;
    return Normal;
}

// Gives a copied option's palette the button text of the state drawn. A palette that has it already is
// left as it is, and with it its key: the base style caches what it draws under that key, which every
// change of a palette makes new, so that each repaint would leave another copy in the cache.
void useButtonText(QPalette &palette, const QColor &color)
{
    // Compares in the group being drawn, but sets the colour in all groups.
    if (palette.color(palette.currentColorGroup(), QPalette::ButtonText) != color)
        palette.setColor(QPalette::ButtonText, color);
}

} // namespace

// QProxyStyle takes ownership of the Fusion style created here.
SkinStyle::SkinStyle(Skin skin, bool focusRects)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_skin(std::move(skin))
    , m_focusRects(focusRects)
{}

// Starts from the base style's palette, so roles not set here keep its colours. The disabled group
// differs from the other two only in its text among the roles set.
QPalette SkinStyle::skinPalette() const
{
    QPalette palette = baseStyle()->standardPalette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, m_skin.face);
        palette.setColor(group, QPalette::Button, m_skin.face);
        palette.setColor(group, QPalette::Highlight, m_skin.highlight);
        palette.setColor(group, QPalette::HighlightedText, m_skin.highlightText);
        palette.setColor(group, QPalette::Base, Qt::white);
        const QColor text = group == QPalette::Disabled ? m_skin.disabledText : m_skin.text;
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    return palette;
}

void SkinStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Looks under the pointer need hover events.
    if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QScrollBar *>(widget)
        || qobject_cast<QTabBar *>(widget))
        widget->setAttribute(Qt::WA_Hover);
}

void SkinStyle::drawButtonPanel(const QStyleOption *option, QPainter *painter, const SkinImage &image) const
{
    drawSliced(painter, option->rect, image, m_skin.scale, buttonRow(option->state));
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    switch (element) {
    case PE_PanelButtonCommand:
    case PE_PanelButtonBevel:
        drawButtonPanel(option, painter, m_skin.button);
        return;
    case PE_FrameFocusRect:
        drawFocusRect(option->rect, painter);
        return;
    case PE_Frame:
    case PE_FrameLineEdit:
        drawBorder(option->rect, painter);
        return;
    case PE_PanelLineEdit:
        // Filled before the border, so that the border covers the fill wherever the two overlap.
        painter->fillRect(option->rect.adjusted(2, 2, -2, -2), option->palette.base());
        drawPrimitive(PE_FrameLineEdit, option, painter, widget);
        return;
    case PE_PanelStatusBar:
        // The face colour shows wherever the image is transparent, or when there is none.
        painter->fillRect(option->rect, m_skin.face);
        drawSliced(painter, option->rect, m_skin.statusBar, m_skin.scale);
        return;
    // Draws nothing on purpose: passing it on would let the base style frame each item.
    case PE_FrameStatusBarItem:
        return;
    case PE_PanelMenu:
    case PE_FrameMenu:
        drawSliced(painter, option->rect, m_skin.menu, m_skin.scale, 0);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    switch (element) {
    case CE_PushButton:
        // An option of another type falls through to the base style at the end.
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            drawPushButton(button, painter, widget);
            return;
        }
        break;
    case CE_PushButtonBevel:
        drawButtonPanel(option, painter, m_skin.button);
        return;
    case CE_PushButtonLabel: {
        // A copy, since the option is const and its palette may have to change.
        QStyleOptionButton label = *qstyleoption_cast<const QStyleOptionButton *>(option);
        useButtonText(label.palette, (label.state & State_Enabled) ? m_skin.text : m_skin.disabledText);
        QProxyStyle::drawControl(element, &label, painter, widget);
        return;
    }
    case CE_MenuItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            drawMenuItem(item, painter);
            return;
        }
        break;
    // Leaves the menu's panel showing where there are no items.
    case CE_MenuEmptyArea:
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// At an art scale of 1.5 a line is 2 device pixels, since 1.5 rounds up, on all four sides alike.
// Fractional lines drawn through the painter's transform could differ from side to side.
void SkinStyle::drawBorder(const QRect &rect, QPainter *painter) const
{
    // One line of the border colour, and one of the face colour inside it, as wide on every side.
    const int line = devicePixels(1, artScale(painter, m_skin.scale));
    const QRect outer = toDevicePixels(painter, rect);
    const DevicePixelPainting device(painter);
    const auto frame = [painter](const QRect &r, int width, const QColor &colour) {
        // Below two line widths the opposite sides would overlap and the height of the upright
        // ones would be negative.
        if (r.width() < 2 * width || r.height() < 2 * width)
            return;
        painter->fillRect(r.left(), r.top(), r.width(), width, colour);
        painter->fillRect(r.left(), r.bottom() + 1 - width, r.width(), width, colour);
        // The upright sides stop short of the top and bottom lines, so no pixel is filled twice,
        // which would show with a translucent colour.
        painter->fillRect(r.left(), r.top() + width, width, r.height() - 2 * width, colour);
        painter->fillRect(r.right() + 1 - width, r.top() + width, width, r.height() - 2 * width, colour);
    };
    frame(outer, line, m_skin.listBorder);
    // Starts where the outer line ends, one line width further in.
    frame(outer.adjusted(line, line, -line, -line), line, m_skin.face);
}

void SkinStyle::drawFocusRect(const QRect &rect, QPainter *painter) const
{
    // Every other pixel of the rectangle's edge, as the system draws its focus rectangles: the
    // screen's own pixels, however fine.
    const QRect r = toDevicePixels(painter, rect);
    if (r.width() < 2 || r.height() < 2)
        return;
    const DevicePixelPainting device(painter);
    const auto dot = [&](int x, int y) {
        // Parity of the absolute position makes the pattern run on round the corners: from a
        // corner at (3, 3), which is painted, (4, 3) and (3, 4) are both left out, and (5, 3) and
        // (3, 5) are painted.
        if ((x + y) % 2 == 0)
            painter->fillRect(x, y, 1, 1, m_skin.text);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        dot(x, r.bottom());
    }
    // The corners belong to the horizontal edges already.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        dot(r.right(), y);
    }
}

// Bevel first, then the label on it, then the focus rectangle on top. The parts go through
// proxy(), so that a style wrapped round this one can still replace each of them.
void SkinStyle::drawPushButton(const QStyleOptionButton *button, QPainter *painter, const QWidget *widget) const
{
    // Drawn here whole, so that the focus rectangle is ours whatever the base style does with it.
    proxy()->drawControl(CE_PushButtonBevel, button, painter, widget);
    QStyleOptionButton label = *button;
    // The label is confined to the contents rectangle, while the bevel takes the button's whole
    // one.
    label.rect = subElementRect(SE_PushButtonContents, button, widget);
    proxy()->drawControl(CE_PushButtonLabel, &label, painter, widget);
    if (m_focusRects && (button->state & State_HasFocus)) {
        QStyleOptionFocusRect focus;
        // Copies the button's general fields, state and palette among them. Its rectangle comes
        // along too, so the inset one must be set afterwards.
        focus.QStyleOption::operator=(*button);
        focus.rect = button->rect.adjusted(FocusInset, FocusInset, -FocusInset, -FocusInset);
        proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

void SkinStyle::drawMenuItem(const QStyleOptionMenuItem *item, QPainter *painter) const
{
    // A separator is a line of the border colour with a white one right below it, which looks
    // engraved; both stop 4 pixels short of the sides.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const int y = item->rect.center().y();
        painter->setPen(m_skin.listBorder);
        painter->drawLine(item->rect.left() + 4, y, item->rect.right() - 4, y);
        painter->setPen(Qt::white);
        painter->drawLine(item->rect.left() + 4, y + 1, item->rect.right() - 4, y + 1);
        return;
    }
    const bool enabled = item->state & State_Enabled;
    // A disabled item gets no selection bar, even when the menu marks it as selected.
    const bool selected = enabled && (item->state & State_Selected);
    if (selected)
        drawSliced(painter, item->rect.adjusted(2, 0, -2, 0), m_skin.menu, m_skin.scale, 1);
    QString text = item->text;
    QString shortcut;
    // Menus pass the shortcut behind a tab: "Open\tCtrl+O" is split into "Open" on the left and
    // "Ctrl+O" on the right.
    if (const qsizetype tab = text.indexOf(u'\t'); tab >= 0) {
        shortcut = text.mid(tab + 1);
        text.truncate(tab);
    }
    painter->save();
    painter->setPen(selected ? m_skin.highlightText : enabled ? m_skin.text : m_skin.disabledText);
    const QRect textRect = item->rect.adjusted(24, 0, -12, 0);
    // The mnemonic flag turns an ampersand into an underline. The shortcut is drawn without the
    // flag, so an ampersand in it stays visible.
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, text);
    if (!shortcut.isEmpty())
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignRight, shortcut);
    painter->restore();
}

// Paints from back to front: the track over the whole bar, the two arrow buttons, the thumb, and
// last the arrows on their buttons.
void SkinStyle::drawScrollBar(const QStyleOptionSlider *option, QPainter *painter, const QWidget *widget) const
{
    drawSliced(painter, option->rect, m_skin.scrollBar, m_skin.scale, Track);
    const auto part = [&](SubControl control, int normal, int hover, int pressed) {
        const QRect rect = subControlRect(CC_ScrollBar, option, control, widget);
        if (rect.isEmpty())
            return rect;
        // The state describes the bar as a whole, and activeSubControls tells which part it
        // concerns. Without that test, pressing one arrow would show the thumb and the other arrow
        // pressed too. Pressed wins over hover.
        const bool down = (option->activeSubControls & control) && (option->state & State_Sunken);
        const bool over = (option->activeSubControls & control) && (option->state & State_MouseOver);
        drawSliced(painter, rect, m_skin.scrollBar, m_skin.scale, down ? pressed : over ? hover : normal);
        return rect;
    };
    const bool horizontal = option->orientation == Qt::Horizontal;
    const QRect sub = part(SC_ScrollBarSubLine, Arrow, ArrowHover, ArrowPressed);
    const QRect add = part(SC_ScrollBarAddLine, Arrow, ArrowHover, ArrowPressed);
    // With an empty range there is nothing to scroll, so only the track and the arrows are shown.
    if (option->maximum > option->minimum)
        part(SC_ScrollBarSlider, Thumb, ThumbHover, ThumbPressed);

    // Only the general part of the option is copied, which is enough for an arrow: its rectangle,
    // state and palette.
    QStyleOption arrow = *option;
    useButtonText(arrow.palette, (option->state & State_Enabled) ? m_skin.text : m_skin.disabledText);
    // The arrow sits 3 pixels inside its button; the base style draws its shape in the button text
    // colour set above.
    arrow.rect = sub.adjusted(3, 3, -3, -3);
    QProxyStyle::drawPrimitive(horizontal ? PE_IndicatorArrowLeft : PE_IndicatorArrowUp, &arrow, painter, widget);
    arrow.rect = add.adjusted(3, 3, -3, -3);
    QProxyStyle::drawPrimitive(horizontal ? PE_IndicatorArrowRight : PE_IndicatorArrowDown, &arrow, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                   const QWidget *widget) const
{
    // An option that is not a slider's goes to the base style, like any other complex control.
    if (control == CC_ScrollBar) {
        if (const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            drawScrollBar(slider, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        // Not multiplied here: scaledSkin() scales this measure together with skin.scale, and
        // doing it again would count the scale twice.
        return m_skin.scrollBarExtent;
    case PM_DefaultFrameWidth:
    case PM_MenuPanelWidth:
        // Two design pixels at the skin's scale: 3 at 1.5.
        return qRound(2 * m_skin.scale);
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        // A pressed button's label moves by one pixel right and down, whatever the scale.
        return 1;
    // The toolkit's own scaling leaves these at its 96-dpi pixels: with it off, the window's scale.
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
        return qRound(QProxyStyle::pixelMetric(metric, option, widget) * m_skin.scale);
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

} // namespace skin
