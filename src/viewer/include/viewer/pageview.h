#pragma once

#include <QtGlobal>
#include <QtPlugin>

#include <functional>

class QColor;
class QString;
class QUrl;
class QWidget;

namespace viewer {

// What the window's page view needs of a web engine. The engine is a module of its own, loaded once
// the window is on screen: linked into the program, it would slow every start.
class PageView
{
public:
    PageView() = default;
    virtual ~PageView() = default;
    Q_DISABLE_COPY_MOVE(PageView)

    // The view itself, a child of the parent it was made for, which owns it.
    virtual QWidget *widget() = 0;
    virtual void setSilent(bool silent) = 0;
    // The pages are drawn `factor` times their own size: the window's scale.
    virtual void setZoomFactor(qreal factor) = 0;
    // Starts loading `address` and returns at once.
    virtual void load(const QUrl &address) = 0;
    // The text the view shows, as lines of plain text, handed to `done` later on the window's thread:
    // the page's, or the notice shown in its place.
    virtual void readText(std::function<void(const QString &text)> done) = 0;
    // Scrolls the page so that the place `fraction` of the way down it is in sight.
    virtual void scrollToFraction(qreal fraction) = 0;
};

// What the view tells the window, always on the window's thread.
struct PageViewEvents
{
    std::function<void(const QUrl &url, bool ok)> loadFinished;
    // A page's request for a file has been answered: the engine has its turn on the window's thread
    // for that request behind it.
    std::function<void()> fileAnswered;
    // A notice has taken the page's place: readText gives its text now.
    std::function<void()> noticeShown;
};

class PageViewFactory
{
public:
    PageViewFactory() = default;
    virtual ~PageViewFactory() = default;
    Q_DISABLE_COPY_MOVE(PageViewFactory)

    // Until its first page the view shows `background` alone. Its pages may reach the files of
    // `pageFolder` and of the folders below it, and nothing else.
    virtual PageView *createPageView(QWidget *parent, const QColor &background, const QString &pageFolder,
                                     PageViewEvents events) = 0;
};

} // namespace viewer

#define QUELVARO_PAGE_VIEW_FACTORY_IID "example.talvenor.Quelvaro.PageViewFactory/6"
Q_DECLARE_INTERFACE(viewer::PageViewFactory, QUELVARO_PAGE_VIEW_FACTORY_IID)
