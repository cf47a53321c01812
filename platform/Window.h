// The window built from its definition: its controls found again by name,
// the events it reports to its controller, its keys, focus, tabs and
// placement.
//
// GUI thread only. A window whose definition says it is a child of the
// frame lives in the frame's MDI area once one is registered; the others
// are top-level windows.
#pragma once

#include "platform/Binding.h"
#include "platform/Control.h"
#include "platform/DialogUnits.h"
#include "platform/WindowDef.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QButtonGroup;
class QLabel;
class QStatusBar;
class QAbstractButton;
class QLineEdit;
class QKeyEvent;

namespace ven {

// The frame's MDI area that windows declared as frame children join; none
// (nullptr) makes every window top-level.
void setFrameArea(QMdiArea* area);
QMdiArea* frameArea();

// The place nearest to `frame`'s top left at which the whole frame lies on
// `area`; a frame larger than the area keeps to the area's top left.
QPoint keptOnArea(const QRect& frame, const QRect& area);

enum class FieldEvent : uint8_t {
    Accepted,      // a button pressed, an entry or choice completed
    NewSelection,  // a list row, spin step or drop-list choice changed
    Selected,      // the control got the focus
    AlertKey,      // an alert key of the control was pressed
    RightClick,
    DoubleClick,
    MouseIn,       // the mouse entered a region
    MiddleClick,   // the middle mouse button was pressed on the control
};

// What a window reports to the object that drives it (its controller).
class WindowSink {
public:
    virtual ~WindowSink() = default;
    virtual void fieldEventFrom(const QString& control, FieldEvent e) = 0;
    virtual void alertKeyFrom(int key, const QString& control) = 0;  // control "" the window
    virtual bool closeFromUser() = 0;  // false keeps the window open
    // Esc that no control took; true when the window took it as its cancel.
    virtual bool cancelFromUser() { return false; }
    // Runs `f` at once, or, when a field's rule has called another window,
    // once that window has ended (a command waits for the lookup its
    // field's rule opened).
    virtual void whenReady(std::function<void()> f) { f(); }
    // The window, or its place as the frame area's active child, was
    // activated or deactivated.
    virtual void activationChangedFrom() = 0;
    virtual void stateChangedFrom(Qt::WindowStates old, Qt::WindowStates now) = 0;
};

// A window built from its definition. Controls are children of the window
// at their declared places (tab pages show and hide theirs).
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(const WindowDef& def, WindowSink* sink = nullptr);
    ~Window() override;

    const WindowDef& def() const { return def_; }
    // The widget that is the window on screen: the MDI sub-window of a
    // frame child, else the window itself.
    QWidget* outer() const;
    bool isMdiChild() const { return sub_ != nullptr; }
    // Takes a child of the frame out of the frame's area (a window that
    // was never shown, before the window that called it comes forward:
    // the area would otherwise make another child active as it goes).
    void leaveFrameArea();
    const DialogUnits& units() const { return units_; }

    // The control with that name; an empty handle (and one warning) when
    // the definition has none.
    Control control(const QString& name);
    bool hasControl(const QString& name) const;
    QStringList controlNames() const;
    const ControlDef* controlDef(const QString& name) const;
    // The name of the control that holds the focus, "" for none.
    QString focusedControl() const;

    void setTitle(const QString& title);
    QString title() const;

    // Binds a control to a variable (replacing an earlier binding).
    void bind(const QString& control, Binding b);
    // Shows every bound variable in its control (redisplay).
    void display();
    void display(const QString& control);
    // Reads a control back into its variable, typed text not yet accepted
    // included; false when the text does not read by the picture or the
    // binding refuses the value: the user is told, the variable keeps its
    // value, and the control keeps the typed text and gets the cursor.
    // `tell` false reads quietly: a refused text is only kept.
    bool update(const QString& control, bool tell = true);
    // The focus has gone to a button that closes the window as cancelled.
    bool cancelTakesFocus() const;
    // Every command (a button however pressed: a click, its mnemonic, Enter,
    // a list's popup menu) first takes the entry or spin that holds the
    // focus and was typed in since it was shown, as leaving it would: read
    // back through its picture and checks, shown as accepted, and heard as
    // accepted, so that its rule runs before the command and no redisplay
    // loses what was typed. False when the field refuses its text: the
    // user is told, the cursor stays in it, and the command does not run.
    // `tell` false (a cancel, help, a window's close, another control's
    // choice) reads it quietly and never stops: a text that does not read
    // stays as typed for its own leaving. A field a command took is not
    // taken again as the focus leaves it unchanged.
    bool takeFocusedField(bool tell = true);
    // The words a message names a control by: the prompt named after it
    // ("TelPrompt" for "Tel"), else the prompt declared just before it, without
    // "&" and colon, else its tip's first line, else `fallback`.
    QString promptOf(const QString& control, const QString& fallback) const;
    // An accepted entry or spin whose picture is not a text one (numbers,
    // dates, times) shows the value its variable now holds, in its picture:
    // "0.005" becomes "0.01", "100" becomes "100.00".
    void showAccepted(const QString& control);
    // The bound text boxes whose text was changed since they were shown
    // are read back, and each is heard as accepted (text boxes report no
    // acceptance of their own); `except` is left for its own event.
    void takeTextBoxes(const QString& except = {});
    // While a control's accept runs (and while an `AcceptPass` lives), the
    // focus leaving a field starts no accept of that field: a rule that
    // moves the focus runs once, is not answered by the rule of the field
    // it leaves, and the field left keeps its typed text. Two fields whose
    // rules claim the focus from each other end with the one the running
    // rule named.
    class AcceptPass {
    public:
        explicit AcceptPass(Window& w) : w_(&w) { ++w.accepting_; }
        ~AcceptPass()
        {
            if (w_)  // a rule's message box may have let the window end
                --w_->accepting_;
        }
        AcceptPass(const AcceptPass&) = delete;
        AcceptPass& operator=(const AcceptPass&) = delete;

    private:
        QPointer<Window> w_;
    };
    // The button that Enter presses: the focused button, else the window's
    // default button when it is shown and enabled; nullptr for none.
    QAbstractButton* enterButton() const;
    // Makes a button the window's default in place of the one declared
    // `Default` (a list in select mode makes its Select the default); ""
    // goes back to the declared one.
    void setDefaultButton(const QString& button);
    // A window that would open with the focus on a button other than its
    // default gives the focus to the default, so that Enter presses the
    // button drawn as the default. Runs before the window's own opening
    // event, which may put the focus elsewhere.
    void focusOpeningControl();
    // The field that the window opens with the focus in has its text
    // selected, as when tabbed into, so that typing replaces a proposed
    // value. Holds through the window's first activation (which gives the
    // field its focus again) until the user types, clicks or moves on.
    void selectOpeningField();
    bool isBound(const QString& control) const { return bindings_.count(control) > 0; }

    // The chosen tab of a sheet, 1 for the first; 0 for no such sheet.
    int chosenTab(const QString& sheet) const;
    void chooseTab(const QString& sheet, int tab);

    // Wallpaper: the image (none when the file is missing or unreadable)
    // and the three placing flags.
    void setWallpaper(const QString& file);
    QString wallpaper() const { return wallpaperFile_; }
    bool hasWallpaperImage() const { return !wallpaperImage_.isNull(); }
    void setWallpaperFlags(bool tiled, bool centered, bool stretched);
    bool tiled() const { return tiled_; }
    bool centered() const { return centered_; }
    bool stretched() const { return stretched_; }

    // Keys that make the controller hear an alert-key event: on the window
    // (any control) or on one control. Keys are Qt key combinations.
    void armAlertKey(int key, const QString& control = {});
    void disarmAlertKey(int key, const QString& control = {});
    bool isAlertKeyArmed(int key, const QString& control = {}) const;

    void setSink(WindowSink* sink) { sink_ = sink; }

    // The status bar's zones (1 for the first); nothing without a status bar.
    void setStatusText(int zone, const QString& text);
    QString statusText(int zone) const;
    int statusZoneCount() const { return int(statusZones_.size()); }

    // Placing a top-level window (its MDI sub-window stays in the frame's
    // area): the area it is kept on, and places in dialog units from the
    // area's top left, moved as little as needed to stay on it.
    QRect availableArea() const;
    void placeAt(int x, int y);
    void placeCentred();
    // At a random place within `range` (dialog units, both ends included).
    void placeRandomly(const QRect& range);
    // Moves the window as little as needed to lie on the available area.
    void keepOnArea();
    // Keeps a top-level window whole on the available area with its title
    // bar and borders: made smaller (its minimum too) where the area is
    // smaller, then moved onto it. Nothing for a maximized or iconized one.
    void fitOnArea();
    // The window this one was opened from (a called window's caller, else
    // the window active when it opened): a window placed by default opens
    // centred over it, a window without one centred on its area.
    void setOpener(QWidget* opener) { opener_ = opener; }
    void placeOverOpener();
    // The placement of the definition: Fixed, Centred, or (Default) centred
    // over the opener.
    void applyPlacement();
    // Makes the window wider by what `list` lacks to show `pixels` more
    // (the growing list of a window that is not scaled takes it all; a
    // scaled window grows by the list's share), within the available area.
    void widenForList(const QWidget* list, int pixels);
    // Lays the controls out for the size the window will show at: a size
    // set while it is hidden (a restored placement) reaches its controls
    // only as it shows, and a control measured before then is at its old size.
    void placeForSize();

    // The window's own size: its sub-window in the frame is made to fit it.
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class Control;
    struct Item {
        const ControlDef* def;
        QPointer<QWidget> widget;
        bool ownHidden = false;  // hidden by the window's code or its flags
    };
    void build();
    // Window kinds (WindowKinds.cpp): frame flags, status bar, regions.
    void applyFrame();
    void buildStatusBar();
    void placeStatusBar();
    int statusBarHeight() const;
    void armRegions();
    void trackRegions(QObject* o, QEvent* e);
    // Fits the window on its area once the window manager has framed it.
    void fitOnceFramed(QObject* o, QEvent* e);
    QWidget* makeControl(const ControlDef& c);
    void place(Item& it);
    // The list that takes a resize of a window that is not scaled: the
    // largest one; nullptr for a window without lists.
    const Item* growingList() const;
    void applyTabs();
    void connectControl(const QString& name, QWidget* w, Kind kind);
    Item* item(const QString& name);
    const Item* item(const QString& name) const;
    void fieldEvent(const QString& name, FieldEvent e);
    // A control's value read back and its accept heard; `leaving` when the
    // focus leaving it is the cause (skipped while another accept runs).
    // False when the control's variable refused its text.
    bool accept(const QString& name, bool leaving, bool read = true);
    // The line that an entry or spin is typed in; nullptr for other kinds.
    QLineEdit* typingLine(const QString& name) const;
    // The entry or spin with the focus, enabled and writable, typed in
    // since it was shown or taken; "" for none.
    QString typedFocusField() const;
    QString nameOf(QObject* o) const;
    // The event filter's steps: input a disabled control or a waiting window
    // refuses (true: swallowed); a key armed on the window or Ctrl+Tab in a
    // text box (true: taken); the focus leaving a control.
    bool refusesInput(QObject* o, QEvent* e);
    bool takeKey(QObject* o, QKeyEvent* ke);
    void leftControl(QObject* o, Qt::FocusReason r);

    WindowDef def_;
    WindowSink* sink_;
    QPointer<QWidget> opener_;
    DialogUnits units_;
    QMdiSubWindow* sub_ = nullptr;
    std::vector<Item> items_;
    std::map<QString, size_t> byName_;
    std::map<QString, Binding> bindings_;
    std::map<QString, QString> shownTexts_;  // what each bound text box was last given
    std::map<QString, QString> shownEntries_;  // what each bound entry was last given
    std::map<QString, QButtonGroup*> options_;
    std::vector<std::pair<int, QString>> alertKeys_;
    QString defaultButton_;  // set in place of the declared default
    QString wallpaperFile_;
    QPixmap wallpaperImage_;
    bool tiled_ = false, centered_ = false, stretched_ = false;
    QSize designSize_;
    QStatusBar* statusBar_ = nullptr;
    bool framed_ = false;  // the window manager's frame has been seen
    bool overOpener_ = false;  // opened centred over its opener
    std::vector<QLabel*> statusZones_;
    std::vector<QString> regionsIn_;  // the regions the mouse is in
    bool allowClose_ = false;
    bool selectsOpeningField_ = false;  // set by selectOpeningField until the user acts
    bool refusing_ = false;  // a refused entry is being told: no second message
    // The control and text whose refusal was told last, until the user acts
    // again (a key, a click, Tab away): reading the same text meanwhile (the
    // focus coming back as the box closes, a rule on that) tells nothing more.
    std::optional<std::pair<QString, QString>> refusalTold_;
    bool enterPressing_ = false;  // Enter is pressing the window's button
    // The field and text a command took: the focus leaving it with that
    // text accepts nothing more (its rule ran, its check told).
    std::optional<std::pair<QString, QString>> taken_;
    const QEvent* inputSeen_ = nullptr;  // the key or click passing up the controls
    bool dying_ = false;     // being destroyed: its controls accept nothing
    int accepting_ = 0;      // accepts running: a field the focus leaves is not accepted
    friend class WindowController;
};

} // namespace ven
