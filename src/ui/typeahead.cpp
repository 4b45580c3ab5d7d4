#include "typeahead.h"

#include <chrono>

namespace ui {

namespace {

constexpr QChar Backspace = u'\b';
constexpr QChar Enter = u'\r';
constexpr QChar Escape = u'\x1b';

} // namespace

TypeAhead::TypeAhead(Clock clock)
    : m_clock(std::move(clock))
{}

qint64 TypeAhead::steadyClock()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TypeAhead::Step TypeAhead::type(QStringView character, const QStringList &titles)
{
    const qint64 now = m_clock();
    if (!m_lastCharacterAt || now - *m_lastCharacterAt >= Pause)
        m_search.clear();
    m_lastCharacterAt = now;

    const bool backspace = character.size() == 1 && character.front() == Backspace;
    if (backspace) {
        m_search.chop(m_search.size() >= 2 && m_search.back().isLowSurrogate()
                              && m_search.at(m_search.size() - 2).isHighSurrogate()
                          ? 2
                          : 1);
    } else if (!(character.size() == 1 && character.front().isHighSurrogate())) {
        // A high surrogate that comes without its low one is not appended at all.
        m_search += character;
    }

    if (m_search.isEmpty())
        return {0, true};

    Step step;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (titles.at(i).startsWith(m_search, Qt::CaseInsensitive)) {
            step.select = int(i);
            break;
        }
    }
    // Once the search has run, the list never sees the character, unless it is one of these three.
    step.passOn = character.size() == 1
                  && (character.front() == Backspace || character.front() == Enter || character.front() == Escape);
    return step;
}

} // namespace ui
