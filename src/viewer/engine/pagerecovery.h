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
        // showing (the one left behind, then the one asked for) is asked a trivial script every
        // AskAgainMs, and must answer each within AnswerTimeoutMs.
        AwaitingAnswer,
        // The page left behind did not answer: its process is being ended, and the page asked for
        // follows in a fresh view.
        EndingHungPage,
        // The page asked for does not answer: its process is being ended, and the view says so.
        EndingUnansweringPage,
        // The page's process died MaxRestarts times since it was asked for: the view says so, and no
        // fresh view loads it again until the reader asks for a page.
        GivenUp,
    };
    Q_ENUM(State)

    // Who asked for a navigation: the reader (each selection is a fresh start), or this recovery.
    enum class Asker { Reader, Recovery };

    // What a fresh view should do once a page's process has ended.
    struct AfterEnd
    {
        enum class Action { Nothing, Load, ShowCrashed, ShowNotAnswering } action = Action::Nothing;
        QUrl address;
    };

    static constexpr int AnswerTimeoutMs = 1000;
    static constexpr int AskAgainMs = 250;
    static constexpr int MaxRestarts = 3;

    explicit PageRecovery(QObject *parent = nullptr);

    State state() const { return m_state; }

    // A navigation to `asked` has just been handed to `page`.
    void navigationStarted(RecipePage *page, const QUrl &asked, Asker asker);
    void loadFinished();
    // The process of the page showing `showing` has ended with `status`.
    AfterEnd processEnded(const QUrl &showing, QWebEnginePage::RenderProcessTerminationStatus status);

private:
    // Which page a trivial script was sent to.
    enum class Probed { LeftBehind, Asked };

    void ask();
    void pageShown(const QUrl &url);
    void checkAnswer();

    State m_state = State::Answering;
    QPointer<RecipePage> m_page;
    QMetaObject::Connection m_shown;
    QUrl m_asked;
    qint64 m_leftBehindProcess = 0;
    bool m_askedShows = false;
    // The trivial script last sent, to which page, and whether it has answered.
    bool m_asking = false;
    int m_probe = 0;
    Probed m_probed = Probed::LeftBehind;
    bool m_answered = false;
    QTimer m_deadline;
    int m_restarts = 0;
};

} // namespace viewer
