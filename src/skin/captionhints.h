#pragma once

namespace skin {

// When a caption button's hint shows: once the pointer has rested on the button for 1,000 ms, until
// 3,500 ms; counted in steps of 250 ms, the steps of one timer per themed window. Moving to another
// button, or off the buttons, hides the hint at the next step and starts the count again.
class CaptionHintSchedule
{
public:
    static constexpr int StepMs = 250;
    static constexpr int ShowAfterMs = 1000;
    static constexpr int HideAtMs = 3500;

    enum class Action { None, Show, Hide };

    // One step: the caption button under the pointer now, -1 for none.
    Action step(int button);

    bool isShown() const { return m_shown; }
    int button() const { return m_button; }

private:
    int m_button = -1;
    int m_restedMs = 0;
    bool m_shown = false;
};

} // namespace skin
