#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}
namespace skin {
class SkinData;
}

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

    // Handlers, bound to the events of the controls.
    void FormCreate(QObject *Sender);
    void Button1Click(QObject *Sender);
    void ListBox1Click(QObject *Sender);
    void Button2Click(QObject *Sender);
    void Label1Click(QObject *Sender);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyWindowSettings();
    void scaleToTextHeight();
    void bindHandlers();
    void placeOnDesktop();
    QList<QWidget *> tabStops() const;

    std::unique_ptr<Ui::TForm1> ui;
    skin::SkinData *SkinData1 = nullptr;
    AddressOpener m_openAddress;
    bool m_placed = false;
    // The outer size the window was centred with, until a frame the window manager has finished
    // confirms it.
    QSize m_placedOuterSize;
};
