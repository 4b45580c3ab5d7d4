#include "skin/skinreader.h"

#include "platform/images.h"
#include "skin/skinpack.h"
#include "skindescription.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace skin {
namespace {

class SkinBuilder
{
public:
    SkinBuilder(const Description &description, const QHash<QString, QByteArray> &files)
        : m_description(description)
        , m_files(files)
    {}

    QString error;

    QList<int> numbers(const QString &key, qsizetype count)
    {
        QList<int> values;
        const QStringList parts = m_description.value(key).split(u',', Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            bool ok = false;
            values.append(part.trimmed().toInt(&ok));
            if (!ok)
                break;
        }
        if (values.size() != count) {
            fail(u"%1 needs %2 numbers"_s.arg(key).arg(count));
            values = QList<int>(count, 0);
        }
        return values;
    }
    int number(const QString &key) { return numbers(key, 1).constFirst(); }
    QColor colour(const QString &key)
    {
        const QList<int> rgb = numbers(key, 3);
        return QColor(rgb[0], rgb[1], rgb[2]);
    }
    QMargins margins(const QString &key)
    {
        const QList<int> m = numbers(key, 4);
        return {m[0], m[1], m[2], m[3]};
    }
    QImage image(const QString &section)
    {
        const QString name = m_description.value(section + u"/Image");
        const QImage image = platform::readPng(m_files.value(name));
        if (image.isNull())
            fail(u"%1 names no readable image"_s.arg(section));
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    SlicedImage sliced(const QString &section) { return {image(section), margins(section + u"/Slices")}; }

private:
    void fail(const QString &what)
    {
        if (error.isEmpty())
            error = what;
    }

    const Description &m_description;
    const QHash<QString, QByteArray> &m_files;
};

std::optional<Skin> failure(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// The colours and measures; with `withImages`, the images the description names too.
std::optional<Skin> build(const QByteArray &text, const QHash<QString, QByteArray> &files, bool withImages,
                          QString *error)
{
    const Description description = parseDescription(text);
    SkinBuilder read(description, files);
    Skin skin;
    skin.face = read.colour(u"Colors/Face"_s);
    skin.highlight = read.colour(u"Colors/Highlight"_s);
    skin.highlightText = read.colour(u"Colors/HighlightText"_s);
    skin.text = read.colour(u"Colors/Text"_s);
    skin.disabledText = read.colour(u"Colors/DisabledText"_s);
    skin.captionText = read.colour(u"Colors/CaptionText"_s);
    skin.listBorder = read.colour(u"Colors/ListBorder"_s);
    skin.cutOut = read.colour(u"Colors/CutOut"_s);

    skin.captionHeight = read.number(u"Frame/CaptionHeight"_s);
    skin.border = read.number(u"Frame/Border"_s);
    skin.cornerRadius = read.number(u"Frame/CornerRadius"_s);
    const QList<int> size = read.numbers(u"CaptionButtons/Size"_s, 2);
    skin.captionButtonSize = QSize(size[0], size[1]);
    skin.captionButtonSpacing = read.number(u"CaptionButtons/Spacing"_s);
    skin.captionButtonTop = read.number(u"CaptionButtons/Top"_s);
    skin.captionButtonRight = read.number(u"CaptionButtons/Right"_s);
    skin.scrollBarExtent = read.number(u"ScrollBar/Extent"_s);

    const auto sliced = [&](const QString &section) {
        return withImages ? read.sliced(section) : SlicedImage{QImage(), read.margins(section + u"/Slices")};
    };
    skin.frame = sliced(u"Frame"_s);
    skin.button = sliced(u"Button"_s);
    skin.statusBar = sliced(u"StatusBar"_s);
    skin.scrollBar = sliced(u"ScrollBar"_s);
    skin.menu = sliced(u"Menu"_s);
    if (withImages)
        skin.captionButtons = read.image(u"CaptionButtons"_s);

    if (!read.error.isEmpty())
        return failure(error, read.error);
    // The frame's image is cut so that its caption strip and its lower border stretch whole.
    if (skin.captionHeight <= 0 || skin.border < 0 || skin.captionButtonSize.isEmpty()
        || skin.frame.slices.top() != skin.captionHeight || skin.frame.slices.bottom() != skin.border)
        return failure(error, u"the skin's measures disagree"_s);
    if (withImages
        && (skin.captionButtons.width() < 3 * skin.captionButtonSize.width()
            || skin.captionButtons.height() < 3 * skin.captionButtonSize.height()))
        return failure(error, u"the skin's measures do not fit its images"_s);
    return skin;
}

} // namespace

std::optional<Skin> readSkin(const QByteArray &packed, QString *error)
{
    const std::optional<QList<PackEntry>> entries = unpack(packed);
    if (!entries)
        return failure(error, u"not a skin file"_s);
    QHash<QString, QByteArray> files;
    for (const auto &[name, bytes] : *entries)
        files.insert(name, bytes);
    if (!files.contains(u"skin.ini"_s))
        return failure(error, u"the skin file has no description"_s);
    return build(files.value(u"skin.ini"_s), files, true, error);
}

std::optional<Skin> readDescription(const QByteArray &description, QString *error)
{
    return build(description, {}, false, error);
}

} // namespace skin
