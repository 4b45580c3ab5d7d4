#pragma once

#include "skin/skin.h"
#include "skin/skindata.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace skin {

class SkinStyle;

// Themes the program's windows as they come up, as the skin component's settings say: which windows
// (every top-level window and dialog, or the owner's alone), with their frames, colours and the kinds of
// control the settings name, and popup menus. Left alone are windows and controls whose "Tag" is the
// disabling tag, labels, and whatever the skin does not cover (a web view).
class SkinEngine : public QObject
{
    Q_OBJECT

public:
    // `owner`: the window the skin component belongs to.
    SkinEngine(const Skin &skin, const SkinData::Settings &settings, QObject *owner);
    ~SkinEngine() override;

    SkinStyle *style() const { return m_style.get(); }
    // See SkinData::setScale.
    void setScale(qreal factor);
    const Skin &designSkin() const { return m_skin; }
    static bool isThemed(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isDisabled(const QWidget *widget) const;
    bool themesWindow(const QWidget *window) const;
    void themeWindow(QWidget *window);
    void themeControl(QWidget *control);

    const Skin m_skin;
    std::unique_ptr<SkinStyle> m_style;
    const SkinData::Settings m_settings;
    const QPointer<QObject> m_owner;
};

} // namespace skin
