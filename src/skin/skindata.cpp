#include "skin/skindata.h"

#include "skin/skinpack.h"
#include "skinengine.h"

namespace skin {

SkinData::SkinData(QObject *owner, const QByteArray &skinStream, Settings settings)
    : QObject(owner)
    , m_settings(settings)
{
    if (!settings.Active)
        return;
    const std::optional<Skin> skin = ReadSkin(skinStream, &m_error);
    if (!skin)
        return;
    m_engine = std::make_unique<SkinEngine>(*skin, SkinEngine::Settings{settings.DisableTag,
                                                                        bool(settings.options & xoCaptionButtonHint),
                                                                        !(settings.options & xoNoFocusRect)});
}

SkinData::~SkinData() = default;

} // namespace skin
