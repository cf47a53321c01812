// Window definitions, controls and bindings, wallpapers, placements in the
// settings file and the error reporter's message boxes.
#include "Samples.h"

#include "platform/DateTime.h"
#include "platform/Ini.h"
#include "platform/PictureFiles.h"

#include <QAbstractSpinBox>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace ven::test {
namespace {

// Returns one definition that several tests share. It holds a sheet with two tabs, controls
// parented to each tab, an option group with two radios, and a prompt whose parent name matches no
// control.
const WindowDef& tabbedDef()
{
    // Parents come before the controls that name them. "Orphan" names a parent that the list
    // lacks, which the first test uses to check that such a control falls back to the window.
    static const WindowDef def{
        .title = "Tabs",
        .w = 200,
        .h = 120,
        .font = {"DejaVu Sans", 9},
        .controls = {
            {.name = "Sheet", .kind = Kind::Sheet, .x = 2, .y = 2, .w = 196, .h = 90},
            {.name = "One", .kind = Kind::Tab, .text = "One", .parent = "Sheet"},
            {.name = "Two", .kind = Kind::Tab, .text = "Two", .parent = "Sheet"},
            {.name = "OnOne", .kind = Kind::Entry, .x = 10, .y = 20, .w = 60, .h = 12, .parent = "One", .picture = "D06B"},
            {.name = "OnTwo", .kind = Kind::Check, .text = "Tick", .x = 10, .y = 20, .w = 60, .h = 12, .parent = "Two"},
            {.name = "Cat", .kind = Kind::Option, .text = "Category", .x = 100, .y = 20, .w = 80, .h = 40, .parent = "One"},
            {.name = "Cat0", .kind = Kind::Radio, .text = "Phone", .x = 104, .y = 30, .w = 60, .h = 10, .parent = "Cat"},
            {.name = "Cat1", .kind = Kind::Radio, .text = "Projects", .x = 104, .y = 42, .w = 60, .h = 10, .parent = "Cat"},
            {.name = "Orphan", .kind = Kind::Prompt, .text = "Lost", .x = 10, .y = 100, .w = 40, .h = 10, .parent = "Nowhere",
             .tip = "A tip", .color = 0xFF0000},
        }};
    // The definition is a function-local static, so the reference stays valid after the call and
    // each Window built from it sees the same object.
    return def;
}

TEST(WindowDefs, ControlsStandInDialogUnitsOfTheWindowFont)
{
    Window w(tabbedDef());
    // The units come from the window's own font, which is the one the definition sets, so expected
    // geometry is worked out on the same scale as the layout.
    const DialogUnits du(w.font());
    EXPECT_EQ(w.size(), QSize(du.x(200), du.y(120)));
    EXPECT_EQ(w.control("OnOne").widget()->geometry(), du.rect(10, 20, 60, 12));
    // These check that the units are not degenerate. Zero units would shrink every expected
    // rectangle to nothing and make the geometry checks meaningless.
    EXPECT_GT(du.x(4), 0);
    EXPECT_GT(du.y(8), du.x(4) / 2);
    // A parent that the definition lacks leaves the control on the window.
    EXPECT_TRUE(w.control("Orphan").exists());
    EXPECT_EQ(w.control("Orphan").tip(), "A tip");
    // The definition's colour 0xFF0000 is set as the prompt's WindowText palette role.
    EXPECT_EQ(w.control("Orphan").widget()->palette().color(QPalette::WindowText), QColor(0xFF0000));
}

// A window narrower than its title opens wide enough to show the title whole.
TEST(WindowDefs, ANarrowWindowIsAsWideAsItsTitle)
{
    // A width of 117 dialog units is narrower than this title. The window is widened to fit it.
    const WindowDef narrow{.title = "Sort Canonical Feasts", .w = 117, .h = 40};
    Window w(narrow);
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The title is measured in a bold copy of the application font, and 80 pixels are added. The
    // window must be wider than that sum.
    EXPECT_GT(w.width(), QFontMetrics(bold).horizontalAdvance("Sort Canonical Feasts") + 80);
    const WindowDef wide{.title = "Wide", .w = 300, .h = 40};
    Window v(wide);
    // A window whose designed width already fits its title keeps exactly that width, 300 dialog
    // units in the window's font.
    EXPECT_EQ(v.width(), DialogUnits(v.font()).x(300));
}

TEST(WindowDefs, UnknownNamesGiveAnEmptyHandleNotACrash)
{
    Window w(tabbedDef());
    // An unknown name yields a handle whose exists() is false. Setters on it do nothing, and
    // getters return an empty string and an invalid QVariant.
    Control none = w.control("NoSuchControl");
    EXPECT_FALSE(none.exists());
    none.setText("x");
    none.hide();
    none.enable();
    EXPECT_EQ(none.text(), QString());
    EXPECT_FALSE(none.value().isValid());
    int v = 0;
    // Binding to an unknown control and then displaying must simply return. Nothing is asserted
    // beyond reaching the end.
    w.bind("NoSuchControl", bindTo(v));
    w.display();
}

TEST(WindowDefs, TabsShowTheirControlsAndBindingsGoThroughPictures)
{
    WindowKit kit;
    int32_t day = 72942;  // 12 September 2000
    uint8_t tick = 0;
    QString cat = "1";
    // The bindings are made in the constructor, before kit.start shows the window, so the first
    // display already shows the bound values.
    struct Tabbed : WindowController {
        Tabbed(int32_t& d, uint8_t& t, QString& c) : WindowController("Tabbed", tabbedDef(), ProcedureTraits{})
        {
            window().bind("OnOne", bindTo(d));
            window().bind("OnTwo", bindTo(t));
            window().bind("Cat", bindTo(c));
        }
        QStringList accepted_;
        // Each accepted control name is recorded before it is passed to the base, so the test can
        // see that the option group was reported.
        void accepted(const QString& c) override
        {
            accepted_ << c;
            WindowController::accepted(c);
        }
    };
    kit.start([&] { return std::make_unique<Tabbed>(day, tick, cat); });
    auto& w = static_cast<Tabbed&>(kit.window("Tabbed"));
    // The bound day number is shown through the entry's picture D06B. The second tab's check box
    // is hidden because the first tab is current.
    EXPECT_EQ(kit.text("Tabbed", "OnOne"), "12/09/2000");
    EXPECT_TRUE(w.control("OnOne").widget()->isVisible());
    EXPECT_FALSE(w.control("OnTwo").widget()->isVisible());
    EXPECT_TRUE(static_cast<QRadioButton*>(w.control("Cat1").widget())->isChecked());

    // Typing a valid day and leaving the field with Tab writes the parsed day number, here 109211,
    // back into the bound variable.
    kit.replaceText("Tabbed", "OnOne", "31/12/2099");
    kit.tab("Tabbed");
    EXPECT_EQ(day, 109211);
    // No such day: the value stays, the typed text stays for the user to
    // mend, with a message, and the cursor stays there.
    kit.clearBoxes();
    // A day past the end of its month is refused. The binding keeps 109211, the typed text stays,
    // one "Invalid Entry" box appears, and the focus stays in the field.
    kit.replaceText("Tabbed", "OnOne", "31/02/2026");
    kit.tab("Tabbed");
    EXPECT_EQ(day, 109211);
    EXPECT_EQ(kit.text("Tabbed", "OnOne"), "31/02/2026");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].caption, "Invalid Entry");
    EXPECT_EQ(w.window().focusedControl(), "OnOne");
    // A valid day is typed again before other controls are used, so the steps that follow do not
    // start from a refused field.
    kit.replaceText("Tabbed", "OnOne", "31/12/2099");
    kit.tab("Tabbed");
    // Choosing "0" checks the group's first radio, writes "0" into the bound QString and reports
    // "Cat" to accepted().
    kit.choose("Tabbed", "Cat", "0");
    EXPECT_EQ(cat, "0");
    EXPECT_TRUE(w.accepted_.contains("Cat"));

    // Tabs are chosen by number from 1, so "2" selects tab "Two". Its page's controls show and
    // those of "One" hide.
    kit.choose("Tabbed", "Sheet", "2");
    EXPECT_EQ(w.window().chosenTab("Sheet"), 2);
    EXPECT_FALSE(w.control("OnOne").widget()->isVisible());
    // Pressing the check box ticks it, and the bound uint8_t becomes 1.
    kit.press("Tabbed", "OnTwo");
    EXPECT_EQ(tick, 1);
    // A control that the window's code hid is not shown again when its tab is left and chosen
    // again.
    w.control("OnTwo").hide();
    kit.choose("Tabbed", "Sheet", "1");
    kit.choose("Tabbed", "Sheet", "2");
    EXPECT_FALSE(w.control("OnTwo").widget()->isVisible());  // hidden by the window's code stays hidden
}

TEST(WindowDefs, ADateSpinWithoutARangeKeepsToTheValidDays)
{
    // A spin with a date picture and no range of its own.
    static const WindowDef def{.title = "Dates",
                               .w = 100,
                               .h = 40,
                               .controls = {{.name = "Day", .kind = Kind::Spin, .x = 4, .y = 4, .w = 60, .h = 12, .picture = "D06-B"}}};
    Window w(def);
    auto* spin = w.control("Day").as<QAbstractSpinBox>();
    ASSERT_NE(spin, nullptr);
    // Each tuple gives a start, a number of steps and the expected result. Stepping stays within
    // kFirstDay..kLastDay, so kLastDay - 1 stepped 5 times stops at kLastDay.
    for (auto [start, steps, expected] : {std::tuple{kLastDay, 1, kLastDay}, std::tuple{kFirstDay, -1, kFirstDay},
                                          std::tuple{kLastDay - 1, 5, kLastDay}}) {
        w.control("Day").setValue(start);
        spin->stepBy(steps);
        EXPECT_EQ(w.control("Day").value().toLongLong(), expected) << start << " " << steps;
    }
}

TEST(WindowDefs, FrameChildrenLiveInTheMdiAreaOthersAreTopLevel)
{
    QMdiArea area;
    // Windows defined with mdi = true open in this area. The area is set back to nullptr at the
    // end, so later tests get top-level windows again.
    setFrameArea(&area);
    WindowDef child = tabbedDef();
    child.mdi = true;
    {
        Window w(child);
        EXPECT_TRUE(w.isMdiChild());
        EXPECT_EQ(area.subWindowList().size(), 1);
        // outer() is the QMdiSubWindow wrapper, and the widget it holds is the Window itself.
        EXPECT_EQ(qobject_cast<QMdiSubWindow*>(w.outer())->widget(), &w);
        // The sub-window opens at the window's designed size, not shrunk to
        // its title bar.
        const QSize designed = w.size();
        // Showing and then processing events lets the sub-window lay itself out before its size is
        // compared.
        w.outer()->show();
        QApplication::processEvents();
        EXPECT_EQ(w.size(), designed);
    }
    EXPECT_TRUE(area.subWindowList().isEmpty());
    // The same definition without mdi = true gives a top-level window, even while a frame area is
    // set.
    Window top(tabbedDef());
    EXPECT_FALSE(top.isMdiChild());
    EXPECT_TRUE(top.isWindow());
    setFrameArea(nullptr);
}

// A frame child destroyed with the cursor in a field it has typed into:
// leaving the area takes the focus out of the field, and its controller is
// gone by then, so the field's value is no longer taken.
TEST(WindowDefs, AFrameChildBeingDestroyedAcceptsNoField)
{
    QMdiArea area;
    setFrameArea(&area);
    // The area is shown and made the active window so that the field can really take the keyboard
    // focus, which the ASSERT on hasFocus requires.
    area.show();
    QApplication::setActiveWindow(&area);
    WindowDef child = tabbedDef();
    child.mdi = true;
    // Writes during the window's life count in taken. Only writes after the destroying flag is
    // raised count in takenWhileDestroyed, and only that counter is checked.
    int taken = 0;
    bool destroying = false;
    int takenWhileDestroyed = 0;
    {
        auto w = std::make_unique<Window>(child);
        // The getter gives an invalid QVariant, and the setter only counts, so no conversion can
        // get in the way of the count.
        w->bind("OnOne", Binding{.get = [] { return QVariant(); },
                                 .set = [&](const QVariant&) { ++(destroying ? takenWhileDestroyed : taken); }});
        w->outer()->show();
        QApplication::processEvents();
        auto* field = w->control("OnOne").as<QLineEdit>();
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(field->hasFocus());
        // The typed text leaves the field with an edit that a loss of focus would normally accept.
        QTest::keyClicks(field, "01/02/2003");
        // The flag is raised just before the reset, so any write set off by the focus leaving the
        // field during destruction is counted as taken while destroyed.
        destroying = true;
        w.reset();
    }
    EXPECT_EQ(takenWhileDestroyed, 0);
    setFrameArea(nullptr);
}

// A window that the person closes while a box its own call raised waits
// (another window of the program closing it meanwhile, say) lives on until
// that call has returned: the call goes on in a window, not in freed memory.
TEST(WindowLife, AWindowClosedWhileItsBoxWaitsLivesUntilItsCallHasReturned)
{
    // On accepting "Name", the window raises a box and, after the box returns, reads its own
    // control. That read needs the window still alive.
    class BoxWnd : public SampleWnd {
    public:
        BoxWnd() : SampleWnd("BoxWnd", ProcedureTraits{}) {}
        QString afterBox;

    protected:
        void accepted(const QString& control) override
        {
            if (control == u"Name") {
                messageBox(QStringLiteral("Wait"), QStringLiteral("Box"), Icon::Exclamation);
                afterBox = this->control("Name").text();  // its own window, after the box
            }
            SampleWnd::accepted(control);
        }
    };
    WindowKit kit;
    kit.start([] { return std::make_unique<BoxWnd>(); });
    // The QPointer becomes null when the controller is deleted, so the test can see whether
    // deletion happened without touching freed memory.
    QPointer<WindowController> wnd = &kit.window("BoxWnd");
    bool aliveWhileWaiting = false;
    // The handler answers in the user's place. While the box waits, it closes the window, settles,
    // runs the pending deletions and records whether the controller survived, then returns button
    // 1.
    setMessageBoxHandler([&](const MessageBoxRequest&) {
        wnd->close(RequestCancelled);
        kit.settle();
        // Pending deleteLater deletions are delivered now. A controller that is still alive here
        // was truly kept, not merely not yet reached.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveWhileWaiting = !wnd.isNull();
        return 1;
    });
    QPointer<BoxWnd> box = static_cast<BoxWnd*>(wnd.data());
    kit.type("BoxWnd", "Name", QStringLiteral("Åsa"));
    kit.tab("BoxWnd");
    EXPECT_TRUE(aliveWhileWaiting);
    // The pointer is checked first, so a failed expectation above does not lead to reading a
    // deleted window.
    if (box) {
        EXPECT_EQ(box->afterBox, QStringLiteral("Åsa"));
    }
    // Once the call has returned, settling and running the deferred deletions again must now
    // delete the window.
    kit.settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wnd.isNull()) << "the window is deleted once its call has returned";
}

TEST(Wallpaper, KindsStylesAndUnreadableFiles)
{
    WindowKit kit;
    // One readable 8×8 bitmap and one .jpg file that holds plain text, so that both a readable and
    // an unreadable picture are tried.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(kit.folder("Paper.bmp")));
    QFile junk(kit.folder("Junk.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    junk.close();

    // Only the wallpaper kind is set on the traits. In this test, Browse, Form and Other are
    // paired with the Br, Fr and Wd settings.
    auto open = [&](const char* name, WallpaperKind kind) -> Window& {
        ProcedureTraits t;
        t.wallpaper = kind;
        kit.start([=] { return std::make_unique<SampleWnd>(name, t); });
        return kit.window(name).window();
    };
    // An empty file name gives no image, but the "Tiled" style still applies.
    BrWallPaper = "";
    BrWallPaperStyle = "Tiled";
    Window& blank = open("BlankBr", WallpaperKind::Browse);
    EXPECT_FALSE(blank.hasWallpaperImage());
    EXPECT_TRUE(blank.tiled());

    FrWallPaper = kit.folder("Paper.bmp");
    // The trailing spaces do not stop the style from being read as stretched, and a stretched
    // window is not tiled.
    FrWallPaperStyle = "Stretched  ";
    Window& form = open("PaperFr", WallpaperKind::Form);
    EXPECT_TRUE(form.hasWallpaperImage());
    EXPECT_TRUE(form.stretched());
    EXPECT_FALSE(form.tiled());

    WdWallPaper = kit.folder("Junk.jpg");
    WdWallPaperStyle = "centered";  // letter case counts: no flag
    Window& other = open("JunkWnd", WallpaperKind::Other);
    // An unreadable file gives no image and raises no box, as the check at the end confirms.
    EXPECT_FALSE(other.hasWallpaperImage());
    EXPECT_FALSE(other.centered());

    ASSERT_TRUE(img.save(kit.folder("Window_Bgr.jpg"), "JPG"));
    // FixedTiled gets an image and tiles it without any style setting.
    Window& progress = open("SomeRp", WallpaperKind::FixedTiled);
    EXPECT_TRUE(progress.hasWallpaperImage());
    EXPECT_TRUE(progress.tiled());
    Window& none = open("AboutLike", WallpaperKind::None);
    EXPECT_TRUE(none.wallpaper().isEmpty());
    // None of the empty, missing or unreadable files raised a message box.
    EXPECT_TRUE(kit.boxes().empty());
}

// A picture named without a file of the user's is the program's own.
TEST(Wallpaper, TheProgramsOwnPicturesStandInAndEveryNamedPictureIsShipped)
{
    WindowKit kit;
    // None of these names exists among the user's files, so each window must fall back to the
    // program's own picture.
    for (const char* kindName : {"Browse_Bgr.gif", "Form_Bgr.gif", "Vendrolix.jpg"}) {
        SCOPED_TRACE(kindName);
        BrWallPaper = kindName;
        BrWallPaperStyle = "Tiled";
        ProcedureTraits t;
        t.wallpaper = WallpaperKind::Browse;
        // The window name takes the picture's first letter, giving "OwnBBr", "OwnFBr" and
        // "OwnVBr", so each start opens a different window.
        const QString name = QStringLiteral("Own%1Br").arg(kindName[0]);
        kit.start([=] { return std::make_unique<SampleWnd>(name, t); });
        EXPECT_TRUE(kit.window(name).window().hasWallpaperImage());
    }
    // The globals are cleared so that later tests do not inherit these wallpaper settings.
    BrWallPaper.clear();
    BrWallPaperStyle.clear();
    // Every picture and icon the windows name, readable among the program's own.
    const char* const named[] = {
        "Vendrolix.jpg", "ToolBar_Bgr.jpg", "ToolBar_Bgr.gif", "Browse_Bgr.gif", "Form_Bgr.gif", "Window_Bgr.jpg",
        "Tarn-Vel.gif", "Fract480.gif", "smiling.gif", "U_Rings.gif", "DYMINUS.ICO", "DYPLUS.ICO", "WKMINUS.ICO",
        "WKPLUS.ICO", "MOMINUS.ICO", "MOPLUS.ICO", "YRMINUS.ICO", "YRPLUS.ICO", "TODAY.ICO", "calendar2.ico",
        "Note.ico", "CalcTapr3.ico", "ClipBrd.ico", "DailyNote.ico", "Printer.ico", "Sounds.ico", "WizDel.ico",
        "WizFind.ico", "world.ico", "0dn.ico", "0up.ico", "2People.ico", "Vendrolix.ico", "Tarn-Vel.ico"};
    // No such file is in the test folder, so findPictureFile must return a resource path starting
    // with ':', and that resource must decode to a non-null image.
    for (const char* n : named) {
        const QString f = findPictureFile(QDir(kit.folder()).filePath(n));
        EXPECT_TRUE(f.startsWith(':')) << n;
        EXPECT_FALSE(QImageReader(f).read().isNull()) << n;
    }
}

TEST(Placement, SavedPerProcedureAndRestoredUnlessOffEveryScreen)
{
    WindowKit kit;
    kit.start([] { return std::make_unique<SampleWnd>("PlacedWnd", ProcedureTraits{}); });
    QWidget* outer = kit.window("PlacedWnd").window().outer();
    // move() places the frame, while geometry() reports the area inside it. That inner point is
    // what the settings file keeps.
    outer->move(40, 30);
    outer->resize(300, 200);
    // The place kept is the window's own area, inside the title bar and
    // borders, which are known only once the window has shown.
    const QPoint inside = outer->geometry().topLeft();
    // Closing saves the placement in the settings file, under a section named after the procedure.
    kit.press("PlacedWnd", "Close");
    const QString ini = kit.ini();
    EXPECT_EQ(readIni(ini, "PlacedWnd", "Maximize", ""), "No");
    EXPECT_EQ(readIniInt(ini, "PlacedWnd", "XPos", -1), inside.x());
    EXPECT_EQ(readIniInt(ini, "PlacedWnd", "YPos", -1), inside.y());
    EXPECT_EQ(readIniInt(ini, "PlacedWnd", "Width", -1), 300);
    EXPECT_EQ(readIniInt(ini, "PlacedWnd", "Height", -1), 200);

    // Reopening restores the 300×200 size, and the frame returns to 40,30, where it was moved.
    kit.start([] { return std::make_unique<SampleWnd>("PlacedWnd", ProcedureTraits{}); });
    EXPECT_EQ(kit.window("PlacedWnd").window().outer()->geometry().size(), QSize(300, 200));
    EXPECT_EQ(kit.window("PlacedWnd").window().outer()->pos(), QPoint(40, 30));
    kit.press("PlacedWnd", "Close");

    // Off every screen, or garbage: the designed place.
    writeIni(ini, "LostWnd", "XPos", "-90000");
    writeIni(ini, "LostWnd", "YPos", "-90000");
    writeIni(ini, "LostWnd", "Width", "300");
    writeIni(ini, "LostWnd", "Height", "abc");
    kit.start([] { return std::make_unique<SampleWnd>("LostWnd", ProcedureTraits{}); });
    const Window& lost = kit.window("LostWnd").window();
    EXPECT_EQ(lost.outer()->size(), QSize(lost.units().x(160), lost.units().y(80)));

    // A window that keeps its designed place writes nothing.
    ProcedureTraits fixed;
    // With keepsPlacement false, closing writes no section, so reading Maximize returns the "none"
    // default.
    fixed.keepsPlacement = false;
    kit.start([fixed] { return std::make_unique<SampleWnd>("FixedWnd", fixed); });
    kit.press("FixedWnd", "Close");
    EXPECT_EQ(readIni(ini, "FixedWnd", "Maximize", "none"), "none");

    // Maximize "Yes" on its own opens the window maximised.
    writeIni(ini, "MaxWnd", "Maximize", "Yes");
    kit.start([] { return std::make_unique<SampleWnd>("MaxWnd", ProcedureTraits{}); });
    EXPECT_TRUE(kit.window("MaxWnd").window().outer()->isMaximized());
}

TEST(Help, TheHelpButtonOpensTheHelpFileAtTheWindowsTopic)
{
    WindowKit kit;
    static const WindowDef def{
        .title = "Helped",
        .w = 80,
        .h = 40,
        .controls = {{.name = "Help", .kind = Kind::Button, .text = "Help", .x = 4, .y = 4, .w = 40, .h = 14, .flags = HelpButton}}};
    QString file, topic;
    // The handler records the file and topic instead of opening help. It is cleared at the end of
    // the test.
    setHelpHandler([&](const QString& f, const QString& t) { file = f, topic = t; });
    kit.start([] { return std::make_unique<WindowController>("HelpedWnd", def, ProcedureTraits{}); });
    kit.press("HelpedWnd", "Help");
    EXPECT_EQ(file, "VenHelp.hlp");
    // The topic defaults to the procedure's name, and assigning helpTopic changes the topic used
    // on the next press.
    EXPECT_EQ(topic, "HelpedWnd");
    kit.window("HelpedWnd").helpTopic = "DiaryBrw";
    kit.press("HelpedWnd", "Help");
    EXPECT_EQ(topic, "DiaryBrw");
    setHelpHandler({});
}

TEST(ErrorReporter, MessageBoxesOfTheTable)
{
    WindowKit kit;
    // '|' in the text becomes a line break, and '|' in the buttons splits them into a list. With
    // no answer queued, the call returns 2, the value passed last.
    EXPECT_EQ(messageBox("One|Two", "Caption", Icon::Question, "&Yes|&No", 2), 2);
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "One\nTwo");
    EXPECT_EQ(kit.boxes()[0].buttons, QStringList({"&Yes", "&No"}));
    EXPECT_EQ(kit.boxes()[0].icon, Icon::Question);

    // The queued answer 2 is what the next box returns.
    kit.answer(2);
    EXPECT_EQ(errors().show(9), 2);
    EXPECT_EQ(kit.boxes()[1].caption, "Confirm Delete");
    EXPECT_EQ(kit.boxes()[1].buttons, QStringList({"&Yes", "&No"}));

    // The third and fourth entries, "Amount" and "0 and 1000", fill the message's text. The box
    // has a single OK button and returns 1.
    EXPECT_EQ(errors().show(16, {{}, {}, "Amount", "0 and 1000"}), 1);
    EXPECT_EQ(kit.boxes()[2].text, "The value of Amount must be between 0 and 1000.");
    EXPECT_EQ(kit.boxes()[2].buttons, QStringList({"&OK"}));
    EXPECT_FALSE(kit.fatalShown());

    // Message 23 takes the file name and the error text, shows a Stop icon, ends with the close
    // note and sets fatalShown.
    errors().show(23, {"VenTst", "gone", {}, {}});
    EXPECT_EQ(kit.boxes()[3].icon, Icon::Stop);
    EXPECT_TRUE(kit.boxes()[3].text.endsWith(".  Error: gone.  Press OK to close this window."));
    EXPECT_TRUE(kit.fatalShown());
    // A number with no message shows no box and returns 0.
    EXPECT_EQ(errors().show(29), 0);  // no such message
}

} // namespace
} // namespace ven::test

namespace ven::test {
namespace {
// A window whose button meets a file that cannot be opened.
class NeedsFile : public WindowController {
public:
    explicit NeedsFile(const QString& name)
        : WindowController(name, kDef, ProcedureTraits{})
    {
    }

protected:
    // Pressing "Go" shows the fatal message. afterMessage then counts that control came back to
    // the handler after the box.
    void accepted(const QString& control) override
    {
        if (control == u"Go") {
            errors().show(23, {"VenTst", "file is not a database", {}, {}});
            ++afterMessage;  // the handler goes on; the window closes after it
        }
        WindowController::accepted(control);
    }
    // While refuse is true, every close request is refused, so the fatal close must get past this
    // rule.
    bool closeRequested() override { return !refuse; }  // refuses every other close

public:
    // These static inline members are shared by every instance. refuse is set back to false at the
    // end of the test so the window left open can close later.
    static inline int afterMessage = 0;
    static inline bool refuse = true;

private:
    static inline const WindowDef kDef{.title = "Needs a file", .w = 100, .h = 40,
                                       .controls = {{.name = "Go", .kind = Kind::Button, .text = "Go", .x = 4, .y = 4, .w = 40, .h = 14}}};
};
} // namespace

// A file that cannot be used closes the window that needed it, whatever
// its own rules; the program and its other windows run on.
TEST(ErrorReporter, AFatalMessageClosesOnlyTheWindowThatNeededTheFile)
{
    WindowKit kit;
    kit.start([] { return std::make_unique<NeedsFile>("First"); });
    kit.start([] { return std::make_unique<NeedsFile>("Second"); });
    ASSERT_TRUE(kit.isOpen("First") && kit.isOpen("Second"));
    // Only "First" meets the fatal message. It closes despite refusing closes, while "Second"
    // stays open.
    kit.press("First", "Go");
    kit.settle();
    EXPECT_EQ(NeedsFile::afterMessage, 1);
    EXPECT_FALSE(kit.isOpen("First"));
    EXPECT_TRUE(kit.isOpen("Second"));
    ASSERT_EQ(kit.boxes().size(), 1u);
    // The file name and error text fill message 23's placeholders in order.
    EXPECT_EQ(kit.boxes()[0].text, "File (VenTst) could not be opened.  Error: file is not a database.  Press OK to close this window.");
    EXPECT_TRUE(kit.fatalShown());
    NeedsFile::refuse = false;
}

} // namespace ven::test
