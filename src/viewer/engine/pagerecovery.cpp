#include "pagerecovery.h"

#include "platform/process.h"
#include "recipepage.h"

#include <QLoggingCategory>
#include <QTimer>

namespace viewer {

Q_LOGGING_CATEGORY(lcRecovery, "quelvaro.page.recovery", QtInfoMsg)

PageRecovery::PageRecovery(QObject *parent)
    : QObject(parent)
{}

void PageRecovery::enter(State state)
{
    m_state = state;
}

void PageRecovery::navigationStarted(RecipePage *page, const QUrl &asked)
{
    m_page = page;
    m_asked = asked;
    const int navigation = ++m_navigation;
    if (m_state == State::EndingHungPage || page->renderProcessPid() <= 0)
        return;
    if (m_state != State::GivenUp)
        enter(State::AwaitingAnswer);
    m_answered = false;
    page->runJavaScript(QStringLiteral("0"), [self = QPointer(this), navigation](const QVariant &) {
        if (self && navigation == self->m_navigation)
            self->m_answered = true;
    });
    QTimer::singleShot(AnswerTimeoutMs, this, [this, navigation] { checkAnswer(navigation); });
}

void PageRecovery::checkAnswer(int navigation)
{
    // Only the latest navigation counts, and only while its page has neither answered nor left.
    if (navigation != m_navigation || m_state != State::AwaitingAnswer)
        return;
    if (m_answered || !m_page || m_page->url() == m_asked) {
        enter(State::Answering);
        return;
    }
    qCWarning(lcRecovery, "The page %s has not answered for %d ms; its process is ended so that %s can show",
              qPrintable(m_page->url().toDisplayString()), AnswerTimeoutMs, qPrintable(m_asked.toDisplayString()));
    enter(State::EndingHungPage);
    platform::killProcess(m_page->renderProcessPid());
}

void PageRecovery::loadFinished(bool ok)
{
    if (!ok)
        return;
    m_restartsInARow = 0;
    if (m_state == State::GivenUp || m_state == State::AwaitingAnswer)
        enter(State::Answering);
}

std::optional<QUrl> PageRecovery::processEnded(const QUrl &showing,
                                               QWebEnginePage::RenderProcessTerminationStatus status)
{
    if (m_state == State::EndingHungPage) {
        enter(State::Answering);
        return m_asked;
    }
    if (status == QWebEnginePage::NormalTerminationStatus)
        return std::nullopt;
    if (m_restartsInARow >= MaxRestarts) {
        if (m_state != State::GivenUp)
            qCWarning(lcRecovery, "The page process died %d times in a row; no fresh view is made for %s", MaxRestarts,
                      qPrintable(showing.toDisplayString()));
        enter(State::GivenUp);
        return std::nullopt;
    }
    ++m_restartsInARow;
    qCWarning(lcRecovery, "The page process died (status %d); %s shows again in a fresh view (%d of %d)", int(status),
              qPrintable(showing.toDisplayString()), m_restartsInARow, MaxRestarts);
    enter(State::Answering);
    return showing;
}

} // namespace viewer
