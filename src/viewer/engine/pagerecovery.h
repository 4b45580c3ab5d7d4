#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>

namespace viewer {

class RecipePage;

// Keeps the view showing pages when a page's process stops answering or dies. It watches each
// navigation until the page asked for answers, ends a page's process that holds the view up, and says
// what a fresh view should do once a page's process has ended: load a page, or show that a page
// cannot be shown.
class PageRecovery : public QObject
{
    Q_OBJECT

public:
    enum class State {
        // The page showing answers, as far as anyone knows.
        Answering,
        // A navigation has been asked for and the page has not loaded yet: from AskAgainMs on, the page
        // showing is asked a trivial script every AskAgainMs. The page left behind must answer each
        // within LeftBehindTimeoutMs, since the reader wants the next one; the page asked for within
        // HungTimeoutMs, since a heavy page may take seconds to lay out or to run its scripts.
        AwaitingAnswer,
        // The page left behind did not answer: its process is being ended, and the page asked for
        // follows in a fresh view.
        EndingHungPage,
        // The page asked for does not answer: its process is being ended, and the view says so.
        EndingUnansweringPage,
        // The page showing costs the program more than any page may: its process is being ended, and
        // the view says so.
        EndingCostlyPage,
        // The page's process died MaxRestarts times since it was asked for: the view says so, and no
        // fresh view loads it again until the reader asks for a page.
        GivenUp,
    };
    Q_ENUM(State)

    // Who asked for a navigation: the reader (each selection is a fresh start), or this recovery.
    enum class Asker { Reader, Recovery };

    // What a fresh view should do once a page's process has ended.
    struct RecoveryAction
    {
        enum class Action { Nothing, Load, ShowCrashed, ShowNotAnswering, ShowTooCostly } action = Action::Nothing;
        QUrl address;
    };

    static constexpr int LeftBehindTimeoutMs = 1000;
    // What the engine itself waits before it calls a page hung (its hang monitor's delay), far
    // beyond any honest page's load.
    static constexpr int HungTimeoutMs = 15000;
    static constexpr int AskAgainMs = 250;
    static constexpr int MaxRestarts = 3;

    explicit PageRecovery(QObject *parent = nullptr);

    State state() const { return m_state; }

    // A navigation to `asked` has just been handed to `page`.
    void navigationStarted(RecipePage *page, const QUrl &asked, Asker asker);
    // The engine says a load has finished.
    void loadFinished();
    // The page showing asks for far more than any page needs: its process is ended.
    void endCostlyPage();
    // The process of the page showing `showing` has ended with `status`.
    RecoveryAction processEnded(const QUrl &showing, QWebEnginePage::RenderProcessTerminationStatus status);

signals:
    // The page asked for has loaded, as the page itself says: the engine does not say so of a load
    // that began while the one before was still under way (seen under held keys on a busy machine).
    void askedPageLoaded();

private:
    // Which page a trivial script was sent to.
    enum class ProbeTarget { LeftBehind, Asked };

    // A page's process is on its way out, ended by this recovery.
    bool isEndingProcess() const;
    void ask();
    void pageShown(const QUrl &url);
    // The page asked for has loaded: nothing more is asked of it.
    void askedPageAnswered();
    void checkAnswer();

    State m_state = State::Answering;
    QPointer<RecipePage> m_page;
    QMetaObject::Connection m_shown;
    QUrl m_asked;
    // The page whose process is being ended for what it costs.
    QUrl m_shownAtEnd;
    qint64 m_leftBehindProcess = 0;
    bool m_askedPageShows = false;
    // The trivial script last sent, to which page, and whether it has answered.
    bool m_asking = false;
    int m_probe = 0;
    ProbeTarget m_probeTarget = ProbeTarget::LeftBehind;
    bool m_answered = false;
    QTimer m_deadline;
    int m_restarts = 0;
};

} // namespace viewer
