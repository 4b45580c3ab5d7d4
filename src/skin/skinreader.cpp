/*
 * Turns a packed skin, or its description alone, into a Skin. readSkin() unpacks the entries into
 * a table by name and hands the description to build(), which reads each value through a
 * SkinBuilder and then checks that the measures agree with each other. readDescription() takes the
 * same path without images. Failure comes back as an empty optional, with the reason in the
 * caller's error string.
 */
#include "skin/skinreader.h"

#include "platform/images.h"
#include "skin/skinpack.h"
#include "skindescription.h"

#include <QHash>

#include <algorithm>
#include <utility>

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

    // Empty as long as nothing has failed.
    QString error;

    // The list returned has exactly `count` elements, zeros after a failure, so callers may index
    // it unchecked. An empty value splits into no parts and so counts as a failure.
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
    // In the order of QMargins: left, top, right, bottom.
    QMargins margins(const QString &key)
    {
        const QList<int> m = numbers(key, 4);
        return {m[0], m[1], m[2], m[3]};
    }
    // The design's image must read; the finer ones are read when drawn, and where one cannot be, the
    // design's stands in for it.
    SkinImage image(const QString &section, QMargins slices, int rows, int columns)
    {
        const QString name = m_description.value(section + u"/Image");
        const QImage image = platform::readPng(m_files.value(name));
        if (image.isNull())
            fail(u"%1 names no readable image"_s.arg(section));
        // The same pixel format that SkinImage::at() gives the finer drawings.
        SkinImage art(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), slices, rows, columns);
        for (const int percent : std::as_const(m_scales))
            art.addScale(percent, m_files.value(scaledImageName(name, percent)));
        return art;
    }
    // The percents of the finer drawings. Must be set before image() is called, or the images get
    // none of them.
    QList<int> m_scales;

private:
    // Keeps the first failure, as later ones may only follow from it.
    void fail(const QString &what)
    {
        if (error.isEmpty())
            error = what;
    }

    const Description &m_description;
    const QHash<QString, QByteArray> &m_files;
};

// Lets a caller report and return in one statement; `error` may be null.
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

    // Ahead of the images below, which look up one finer file for each of these scales.
    read.m_scales = artScales(text);
    // Without images the SkinImage is null but still carries its slices, so the check of the
    // measures below works in both cases.
    const auto image = [&](const QString &section, QMargins slices, int rows, int columns = 1) {
        return withImages ? read.image(section, slices, rows, columns) : SkinImage(QImage(), slices, rows, columns);
    };
    const auto sliced = [&](const QString &section, int rows) {
        return image(section, read.margins(section + u"/Slices"), rows);
    };
    skin.frame = sliced(u"Frame"_s, 1);
    // The row counts here must match the row numbers the style draws with: five states of a
    // button, seven rows of the scroll bar, and for the menu its panel and the selected item.
    skin.button = sliced(u"Button"_s, 5);
    skin.statusBar = sliced(u"StatusBar"_s, 1);
    skin.scrollBar = sliced(u"ScrollBar"_s, 7);
    skin.menu = sliced(u"Menu"_s, 2);
    // A grid of three by three cells without slices, as these pictures are not stretched.
    skin.captionButtons = image(u"CaptionButtons"_s, {}, 3, 3);

    // Comes before the comparisons, since values that failed are zeros and would be reported as
    // disagreeing measures.
    if (!read.error.isEmpty())
        return failure(error, read.error);
    // The frame's image is cut so that its caption strip and its lower border stretch whole.
    if (skin.captionHeight <= 0 || skin.border < 0 || skin.captionButtonSize.isEmpty()
        || skin.frame.slices().top() != skin.captionHeight || skin.frame.slices().bottom() != skin.border)
        return failure(error, u"the skin's measures disagree"_s);
    // Three cells each way: buttons of 21 by 21 need an image of 63 by 63.
    if (withImages && skin.captionButtons.image().size() != 3 * skin.captionButtonSize)
        return failure(error, u"the skin's measures do not fit its images"_s);
    return skin;
}

} // namespace

// Where two entries have the same name, the later one replaces the earlier.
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

// The result has its colours, measures and slices, but its images are null, and drawSliced() and
// drawCell() draw nothing for them.
std::optional<Skin> readDescription(const QByteArray &description, QString *error)
{
    return build(description, {}, false, error);
}

// Entries that are no number, repeat, or lie outside 101 to 800 are dropped without an error:
// "200, 150, 100, 150" gives 150 and 200. The result ascends.
QList<int> artScales(const QByteArray &description)
{
    QList<int> scales;
    const QStringList parts = parseDescription(description).value(u"Art/Scales"_s).split(u',', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int percent = part.trimmed().toInt(&ok);
        if (ok && percent > 100 && percent <= 800 && !scales.contains(percent))
            scales.append(percent);
    }
    std::sort(scales.begin(), scales.end());
    return scales;
}

QString scaledImageName(const QString &name, int percent)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot);
    return stem + u'@' + QString::number(percent / 100.0) + u'x' + suffix;
}

} // namespace skin
