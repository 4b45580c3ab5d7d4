#pragma once

#include "skin/skin.h"

#include <QProxyStyle>
#include <QStyleOption>

namespace skin {

// Draws the kinds of control the skin covers from its images: push buttons (and the tab buttons drawn
// as push buttons), scroll bars, the borders of lists and edit fields, the status bar and menus.
class SkinStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // `focusRects`: a button with the keyboard focus shows a dotted rectangle inside it.
    SkinStyle(Skin skin, bool focusRects);

    const Skin &skin() const { return m_skin; }
    // Before the controls it draws are shown.
    void setSkin(Skin skin) { m_skin = std::move(skin); }
    QPalette skinPalette() const;

    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    void drawButtonPanel(const QStyleOption *option, QPainter *painter, const SkinImage &image) const;
    void drawScrollBar(const QStyleOptionSlider *option, QPainter *painter, const QWidget *widget) const;
    void drawMenuItem(const QStyleOptionMenuItem *item, QPainter *painter) const;
    void drawBorder(const QRect &rect, QPainter *painter) const;
    void drawFocusRect(const QRect &rect, QPainter *painter) const;
    void drawPushButton(const QStyleOptionButton *button, QPainter *painter, const QWidget *widget) const;

    Skin m_skin;
    bool m_focusRects;
};

} // namespace skin
