/*
 * Escapes and cuts a page's text without keeping state, and separately limits how often its
 * messages pass, through an allowance and a count of refusals that admit and takeLeftOut share.
 */
#include "pageconsole.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace viewer {
namespace {

bool isControl(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format: // the direction overrides, which reorder what a terminal shows
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate: // a half of a pair, alone
        return true;
    default:
        return false;
    }
}

QString escaped(char32_t code)
{
    switch (code) {
    case u'\n':
        return u"\\n"_s;
    case u'\r':
        return u"\\r"_s;
    case u'\t':
        return u"\\t"_s;
    default:
        break;
    }
    if (code < 0x100)
        return u"\\x%1"_s.arg(uint(code), 2, 16, QChar(u'0'));
    return u"\\u%1"_s.arg(uint(code), 4, 16, QChar(u'0'));
}

} // namespace

QString PageConsole::printable(const QString &text, qsizetype maxLength)
{
    // The limit counts UTF-16 units before escaping, so the result can be longer: 500 direction
    // overrides become 3000 characters, plus any note.
    const qsizetype kept = std::min(text.size(), maxLength);
    QString shown;
    shown.reserve(kept + 16);
    for (qsizetype i = 0; i < kept; ++i) {
        const QChar unit = text.at(i);
        // A pair cut at the end counts as a half alone.
        if (unit.isHighSurrogate() && i + 1 < kept && text.at(i + 1).isLowSurrogate()) {
            shown += unit;
            shown += text.at(++i);
        } else if (unit == u'\\') {
            // Doubled, so that a backslash and an n in the page's own text differ from an escaped
            // line break.
            shown += u"\\\\"_s;
        } else if (isControl(unit.unicode())) {
            shown += escaped(unit.unicode());
        } else {
            shown += unit;
        }
    }
    if (kept < text.size())
        shown += u"… (%1 more characters)"_s.arg(text.size() - kept);
    return shown;
}

bool PageConsole::admit(qint64 nowMs)
{
    // After 250 ms an empty allowance holds 2.5: two messages pass and 0.5 carries over.
    if (m_lastMs >= 0 && nowMs > m_lastMs)
        m_allowance = std::min<double>(Burst, m_allowance + double(nowMs - m_lastMs) * PerSecond / 1000);
    // An earlier time never moves the mark back, or the same span would be credited twice.
    m_lastMs = std::max(m_lastMs, nowMs);
    if (m_allowance < 1) {
        ++m_leftOut;
        return false;
    }
    m_allowance -= 1;
    return true;
}

int PageConsole::takeLeftOut()
{
    return std::exchange(m_leftOut, 0);
}

} // namespace viewer
