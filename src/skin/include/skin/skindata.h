#pragma once

#include "skin/skin.h"

#include <QByteArray>
#include <QObject>

#include <memory>

namespace skin {

class SkinEngine;

// The skin component of a window: the stored settings and the skin itself. Read and unpacked when it
// is made; when the skin cannot be read, Active turns false, the log says why, and every window keeps
// the system's look. Its settings alone decide what is themed.
class SkinData : public QObject
{
    Q_OBJECT

public:
    // Which windows the skin themes: every top-level window of the program, or only its owner.
    enum FormType { sfMainform, sfOnlyThisForm };
    Q_ENUM(FormType)

    // The kinds of control the skin draws.
    enum SkinControl {
        xcMainMenu = 1 << 0,
        xcPopupMenu = 1 << 1,
        xcToolbar = 1 << 2,
        xcControlbar = 1 << 3,
        xcCombo = 1 << 4,
        xcCheckBox = 1 << 5,
        xcRadioButton = 1 << 6,
        xcProgress = 1 << 7,
        xcScrollbar = 1 << 8,
        xcEdit = 1 << 9,
        xcButton = 1 << 10,
        xcBitBtn = 1 << 11,
        xcSpeedButton = 1 << 12,
        xcSpin = 1 << 13,
        xcPanel = 1 << 14,
        xcGroupBox = 1 << 15,
        xcStatusBar = 1 << 16,
        xcTab = 1 << 17,
        xcTrackBar = 1 << 18,
        xcSystemMenu = 1 << 19,
    };
    Q_DECLARE_FLAGS(ControlKinds, SkinControl)
    Q_FLAG(ControlKinds)

    enum Option { xoPreview = 1 << 0, xoToolbarBK = 1 << 1, xoCaptionButtonHint = 1 << 2, xoNoFocusRect = 1 << 3 };
    Q_DECLARE_FLAGS(OptionSet, Option)
    Q_FLAG(OptionSet)

    // The component's stored settings, by its own names; the defaults are what the window stores.
    struct Settings
    {
        bool Active = true;
        FormType SkinFormtype = sfMainform;
        // A control or window whose "Tag" property holds this keeps the system's look.
        int DisableTag = 99;
        // All twenty kinds.
        ControlKinds SkinControls = ControlKinds(0xFFFFF);
        // (Preview windows and tool bars, which the first two concern, the program does not have.)
        OptionSet Options = OptionSet(xoPreview | xoToolbarBK | xoCaptionButtonHint);
    };

    // The skin the program's window stores: the one the build packed in with this part. Empty when it
    // cannot be read.
    static QByteArray builtInSkinStream();

    // `owner` is the window the component belongs to.
    SkinData(QObject *owner, const QByteArray &skinStream, Settings settings);
    ~SkinData() override;

    bool Active() const { return m_engine != nullptr; }
    // The windows it themes are drawn `factor` times the design's size in their own coordinates: the
    // skin's frame and controls follow. Before they are first shown.
    void setScale(qreal factor);
    // The frame the skin draws round a window at the design's size; none when it is not active.
    QMargins frameMargins() const;
    const Settings &settings() const { return m_settings; }
    // Why the skin could not be read, when it could not.
    QString error() const { return m_error; }

private:
    Settings m_settings;
    QString m_error;
    std::unique_ptr<SkinEngine> m_engine;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SkinData::ControlKinds)
Q_DECLARE_OPERATORS_FOR_FLAGS(SkinData::OptionSet)

} // namespace skin
