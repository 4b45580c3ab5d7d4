#pragma once

#include "skin/skin.h"

#include <QObject>

#include <memory>

class QWidget;

namespace skin {

class SkinStyle;

// Themes the application's windows as they come up: every top-level window and dialog, with its
// frame, colours and covered controls, and every popup menu. Left alone are windows and controls
// whose "Tag" is the disabling tag, labels, and whatever the skin does not cover (a web view).
class SkinEngine : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        int disableTag = 99;
        bool captionButtonHints = true;
        bool focusRects = true;
    };

    SkinEngine(const Skin &skin, Settings settings, QObject *parent = nullptr);
    ~SkinEngine() override;

    SkinStyle *style() const { return m_style.get(); }
    static bool isThemed(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isDisabled(const QWidget *widget) const;
    void themeWindow(QWidget *window);
    void themeControl(QWidget *control);

    std::unique_ptr<SkinStyle> m_style;
    Settings m_settings;
};

} // namespace skin
