/*
 * Turns the button seen at each timer step into an order to show or hide its hint.
 */
#include "captionhints.h"

namespace skin {

CaptionHintSchedule::Action CaptionHintSchedule::step(int button)
{
    if (button != m_button) {
        m_button = button;
        m_restedMs = 0;
        if (m_shown) {
            m_shown = false;
            return Action::Hide;
        }
        return Action::None;
    }
    if (button < 0)
        return Action::None;
    // The step that first meets a button counts as 0, so Show comes 4 steps later and Hide 14.
    m_restedMs += StepMs;
    if (!m_shown && m_restedMs >= ShowAfterMs && m_restedMs < HideAtMs) {
        m_shown = true;
        return Action::Show;
    }
    if (m_shown && m_restedMs >= HideAtMs) {
        m_shown = false;
        return Action::Hide;
    }
    return Action::None;
}

} // namespace skin
