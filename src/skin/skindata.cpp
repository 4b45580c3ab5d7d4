/*
 * Reads the packed skin once, in the constructor, and makes the engine only if that succeeds; from
 * then on the engine pointer alone tells active from inactive.
 */
#include "skin/skindata.h"

#include "skin/framegeometry.h"
#include "skin/skinreader.h"
#include "skinengine.h"

#include <QFile>
#include <QLoggingCategory>

namespace skin {

Q_LOGGING_CATEGORY(lcSkin, "quelvaro.skin", QtWarningMsg)

QByteArray SkinData::builtInSkinStream()
{
    QFile stream(QStringLiteral(":/skin/quelvaro.skin"));
    return stream.open(QIODevice::ReadOnly) ? stream.readAll() : QByteArray();
}

SkinData::SkinData(QObject *owner, const QByteArray &skinStream, Settings settings)
    : QObject(owner)
    , m_settings(settings)
{
    // Switched off by its settings, it leaves the error empty, unlike a skin that failed to read.
    if (!settings.Active)
        return;
    const std::optional<Skin> skin = readSkin(skinStream, &m_error);
    if (!skin) {
        qCWarning(lcSkin, "The skin cannot be read (%s); every window keeps the system's look", qPrintable(m_error));
        return;
    }
    m_engine = std::make_unique<SkinEngine>(*skin, settings, owner);
}

SkinData::~SkinData() = default;

QMargins SkinData::frameMargins() const
{
    // Qualified because the member hides the free function of that name; setScale does not change
    // these margins.
    return m_engine ? skin::frameMargins(m_engine->designSkin()) : QMargins();
}

void SkinData::setScale(qreal factor)
{
    if (m_engine)
        m_engine->setScale(factor);
}

} // namespace skin
