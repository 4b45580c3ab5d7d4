#pragma once

#include "ui/unit1.h"

#include <memory>

// A main window of a test's own, beside the one Form1 refers to: Form1 refers to it only while it is
// built, as it does to the program's window, and to the first one again afterwards.
class FreshForm
{
public:
    FreshForm()
        : m_first(Form1)
        , m_form(std::make_unique<TForm1>())
    {
        Form1 = m_first;
    }

    TForm1 *get() const { return m_form.get(); }
    TForm1 *operator->() const { return m_form.get(); }

private:
    TForm1 *m_first;
    std::unique_ptr<TForm1> m_form;
};
