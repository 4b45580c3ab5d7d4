#include "pagerecovery.h"

#include "platform/process.h"
#include "recipepage.h"

#include <QLoggingCategory>
#include <QWebEngineScript>

using namespace Qt::StringLiterals;

namespace viewer {

Q_LOGGING_CATEGORY(lcRecovery, "quelvaro.page.recovery", QtInfoMsg)

PageRecovery::PageRecovery(QObject *parent)
    : QObject(parent)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &PageRecovery::checkAnswer);
}

void PageRecovery::navigationStarted(RecipePage *page, const QUrl &asked, Asker asker)
{
    // Each page the reader asks for gets the whole bound of fresh starts; a page that dies again and
    // again after loading counts on.
    if (asker == Asker::Reader)
        m_restarts = 0;
    m_asked = asked;
    if (m_page != page) {
        disconnect(m_shown);
        m_page = page;
        m_shown = connect(page, &QWebEnginePage::urlChanged, this, &PageRecovery::pageShown);
    }
    // A process on its way out: the latest page asked for follows in a fresh view.
    if (isEndingProcess()) {
        m_state = State::EndingHungPage;
        return;
    }
    m_state = State::AwaitingAnswer;
    m_leftBehindProcess = page->renderProcessPid();
    m_askedPageShows = false;
    m_asking = false;
    // Most pages have loaded well before anything is asked of them.
    m_deadline.start(AskAgainMs);
}

bool PageRecovery::isEndingProcess() const
{
    return m_state == State::EndingHungPage || m_state == State::EndingUnansweringPage
           || m_state == State::EndingCostlyPage;
}

void PageRecovery::ask()
{
    // A question to no process at all (a fresh view's, before its page) would have the engine start
    // one for the empty page alone.
    if (m_page->renderProcessPid() <= 0) {
        m_asking = false;
        m_deadline.start(AskAgainMs);
        return;
    }
    m_asking = true;
    m_answered = false;
    m_probeTarget = m_askedPageShows ? ProbeTarget::Asked : ProbeTarget::LeftBehind;
    const int probe = ++m_probe;
    // (In the program's own world, where no script of the page's can answer in its place.)
    m_page->runJavaScript(u"document.readyState"_s, QWebEngineScript::ApplicationWorld,
                          [self = QPointer(this), probe](const QVariant &readyState) {
                              if (!self || probe != self->m_probe)
                                  return;
                              self->m_answered = true;
                              if (self->m_state != State::AwaitingAnswer)
                                  return;
                              if (self->m_probeTarget == ProbeTarget::Asked && readyState.toString() == u"complete") {
                                  self->askedPageAnswered();
                                  emit self->askedPageLoaded();
                                  return;
                              }
                              // Until the page asked for has loaded it must go on answering: a script of
                              // its own further down can still hold it up.
                              self->m_deadline.start(AskAgainMs);
                          });
    m_deadline.start(m_probeTarget == ProbeTarget::Asked ? HungTimeoutMs : LeftBehindTimeoutMs);
}

void PageRecovery::pageShown(const QUrl &url)
{
    // From now on the page asked for is the one that must answer.
    if (m_state == State::AwaitingAnswer && url == m_asked)
        m_askedPageShows = true;
}

void PageRecovery::checkAnswer()
{
    if (m_state != State::AwaitingAnswer || !m_page)
        return;
    const qint64 process = m_page->renderProcessPid();
    // No question out yet, or the last one answered: ask the page showing now.
    if (!m_asking || m_answered || process <= 0) {
        ask();
        return;
    }
    // The question went to the page left behind, which the page asked for has replaced since, or to
    // a process that has been replaced since: it had no one left to answer it.
    if (m_probeTarget == ProbeTarget::LeftBehind && (m_askedPageShows || process != m_leftBehindProcess)) {
        ask();
        return;
    }
    if (m_probeTarget == ProbeTarget::Asked) {
        qCWarning(lcRecovery, "The page %s has not answered for %d ms; its process is ended",
                  qPrintable(m_asked.toDisplayString()), HungTimeoutMs);
        m_state = State::EndingUnansweringPage;
    } else {
        qCWarning(lcRecovery, "The page %s has not answered for %d ms; its process is ended so that %s can show",
                  qPrintable(m_page->url().toDisplayString()), LeftBehindTimeoutMs,
                  qPrintable(m_asked.toDisplayString()));
        m_state = State::EndingHungPage;
    }
    platform::killProcess(process);
}

void PageRecovery::loadFinished()
{
    // (Loads fold into one another: only the page asked for counts.)
    if (m_state == State::AwaitingAnswer && m_page && m_page->url() == m_asked)
        askedPageAnswered();
}

void PageRecovery::askedPageAnswered()
{
    m_state = State::Answering;
    m_deadline.stop();
}

void PageRecovery::endCostlyPage()
{
    if (!m_page || isEndingProcess())
        return;
    const qint64 process = m_page->renderProcessPid();
    if (process <= 0)
        return;
    qCWarning(lcRecovery, "The page %s asks for files faster than they can be answered; its process is ended",
              qPrintable(m_page->url().toDisplayString()));
    m_deadline.stop();
    m_shownAtEnd = m_page->url();
    m_state = State::EndingCostlyPage;
    platform::killProcess(process);
}

PageRecovery::RecoveryAction PageRecovery::processEnded(const QUrl &showing,
                                                        QWebEnginePage::RenderProcessTerminationStatus status)
{
    m_deadline.stop();
    switch (m_state) {
    case State::EndingHungPage:
        m_state = State::Answering;
        return {RecoveryAction::Action::Load, m_asked};
    case State::EndingUnansweringPage:
        m_state = State::Answering;
        return {RecoveryAction::Action::ShowNotAnswering, m_asked};
    case State::EndingCostlyPage:
        m_state = State::Answering;
        return {RecoveryAction::Action::ShowTooCostly, m_shownAtEnd};
    case State::GivenUp:
        return {};
    case State::Answering:
    case State::AwaitingAnswer:
        break;
    }
    if (status == QWebEnginePage::NormalTerminationStatus)
        return {};
    // While a page is on its way, that page is what the reader wants to see.
    const QUrl address = m_state == State::AwaitingAnswer ? m_asked : showing;
    if (m_restarts >= MaxRestarts) {
        qCWarning(lcRecovery, "The page process died %d times since %s was asked for; it is not shown again",
                  MaxRestarts + 1, qPrintable(address.toDisplayString()));
        m_state = State::GivenUp;
        return {RecoveryAction::Action::ShowCrashed, address};
    }
    ++m_restarts;
    qCWarning(lcRecovery, "The page process died (status %d); %s shows again in a fresh view (%d of %d)", int(status),
              qPrintable(address.toDisplayString()), m_restarts, MaxRestarts);
    m_state = State::Answering;
    return {RecoveryAction::Action::Load, address};
}

} // namespace viewer
