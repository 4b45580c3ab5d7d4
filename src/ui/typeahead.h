#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace ui {

// The list's type-ahead search, free of widgets: characters typed within a short pause build a search
// text, and the first title that begins with it is selected.
class TypeAhead
{
public:
    // Milliseconds on a clock that only moves forward.
    using Clock = std::function<qint64()>;
    static constexpr qint64 Pause = 500;

    explicit TypeAhead(Clock clock = steadyClock);

    struct Step
    {
        // The position to select, with the list's click raised, even when it is selected already.
        std::optional<int> select;
        // Whether the list itself still sees the character.
        bool passOn = true;
    };

    // One character as the list receives it: one code point (a surrogate pair as a whole), or Backspace
    // "\b"; Enter "\r" and Escape "\x1b" are characters like any other.
    Step type(QStringView character, const QStringList &titles);

    QString searchText() const { return m_search; }

    static qint64 steadyClock();

private:
    Clock m_clock;
    QString m_search;
    std::optional<qint64> m_lastCharacterAt;
};

} // namespace ui
