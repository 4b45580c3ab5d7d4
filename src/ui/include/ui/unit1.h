#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
namespace skin {
class SkinData;
}
namespace ui {
class LinkLabel;
class ListBox;
class PageControl;
} // namespace ui
namespace viewer {
class WebBrowser;
}

// Names: what the design names keeps the design's spelling, so that the two read side by side: the form
// and its globals (TForm1, Form1, ProductCode: at file scope, as the design declares them), its fields
// (ListBox1, Button2, ...), its handlers (FormCreate, ListBox1Click, ...) and the members its handlers
// use (the list's ItemIndex, the controls' OnClick). Everything else is named as Qt names things, and
// the part's own classes live in namespace ui.

// The product's name: the application's title, and the start of the window's caption.
extern const QString ProductTitle;
// Set by the main window's creation handler, read by the site links.
extern QString ProductCode;

class TForm1;
// The one main window; it refers to the window already while the window is being built.
extern TForm1 *Form1;

// The main window, built from its window description.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Where the site links hand their addresses: the desktop's default browser, or whatever a test
    // puts in its place.
    using AddressOpener = std::function<void(const QString &address, QWidget *owner)>;
    void setAddressOpener(AddressOpener opener) { m_openAddress = std::move(opener); }

    // The handlers, each bound to one event.
    // The window's creation, once it is built whole: the product code and the caption.
    void FormCreate(QObject *Sender);
    // The Exit button: closes the window, and so ends the program.
    void Button1Click(QObject *Sender);
    // The software-update button: opens the update page.
    void Button2Click(QObject *Sender);
    // A title selected in the recipe list: shows its page.
    void ListBox1Click(QObject *Sender);
    // The promotional link: opens the promotional page.
    void Label1Click(QObject *Sender);

signals:
    // The window's first paint is on the screen: the moment for what the window does not need to show.
    void firstPainted();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyWindowSettings();
    // The window's one scale (formgeometry::windowScale), fitted to the screen: its controls, fonts,
    // frame and page.
    void scaleToScreen();
    void bindHandlers();
    void placeOnDesktop();
    QList<QWidget *> tabStops() const;

    // The window's components, by the description's names: the form's fields as the design declares
    // them, through which every handler reaches its controls. unit1.ui builds the controls; the form
    // keeps nothing else of what uic makes.
    QStatusBar *StatusBar1 = nullptr;          // the status bar with the notice
    QPushButton *Button1 = nullptr;            // the Exit button
    QLineEdit *Edit_SoftVer = nullptr;         // the hidden field holding the version text
    QPushButton *Button2 = nullptr;            // the software-update button
    ui::PageControl *PageControl1 = nullptr;   // the tab container, its tabs drawn as buttons
    QWidget *TabSheet1 = nullptr;              // the first tab: the recipe list and the page view
    QWidget *TabSheet2 = nullptr;              // the second tab: About
    ui::ListBox *ListBox1 = nullptr;           // the recipe list
    skin::SkinData *SkinData1 = nullptr;       // the skin component
    ui::LinkLabel *Label1 = nullptr;           // the promotional link
    QLabel *Label2 = nullptr;                  // the site's name and host, on the About tab
    viewer::WebBrowser *WebBrowser1 = nullptr; // the page view

    AddressOpener m_openAddress;
    // The window's size against the description's, in its own coordinates.
    qreal m_scale = 1;
    bool m_placed = false;
    bool m_painted = false;
    // The outer size the window was centred with, until a frame the window manager has finished
    // confirms it.
    QSize m_placedOuterSize;
};
