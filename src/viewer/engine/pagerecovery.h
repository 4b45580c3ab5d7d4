#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

#include <optional>

namespace viewer {

class RecipePage;

// Keeps the view showing pages when a page's process stops answering or dies. It watches each
// navigation, ends a page's process that holds a navigation up, and says what a fresh view should
// load once a page's process has ended.
class PageRecovery : public QObject
{
    Q_OBJECT

public:
    enum class State {
        // The page showing answers, as far as anyone knows.
        Answering,
        // A navigation has been asked for: the page showing must answer a trivial script, or leave
        // for the new address, within AnswerTimeoutMs.
        AwaitingAnswer,
        // It did neither: its process is being ended, and the address asked for follows in a fresh
        // view.
        EndingHungPage,
        // The page's process died MaxRestarts times in a row: no fresh view is made for it again
        // until a page loads.
        GivenUp,
    };
    Q_ENUM(State)

    static constexpr int AnswerTimeoutMs = 1000;
    static constexpr int MaxRestarts = 3;

    explicit PageRecovery(QObject *parent = nullptr);

    State state() const { return m_state; }

    // A navigation to `asked` has just been handed to `page`.
    void navigationStarted(RecipePage *page, const QUrl &asked);
    void loadFinished(bool ok);
    // The process of the page showing `showing` has ended: the address a fresh view should load, or
    // nothing when none should be made.
    std::optional<QUrl> processEnded(const QUrl &showing, QWebEnginePage::RenderProcessTerminationStatus status);

private:
    void enter(State state);
    void checkAnswer(int navigation);

    State m_state = State::Answering;
    QPointer<RecipePage> m_page;
    QUrl m_asked;
    int m_navigation = 0;
    bool m_answered = false;
    int m_restartsInARow = 0;
};

} // namespace viewer
