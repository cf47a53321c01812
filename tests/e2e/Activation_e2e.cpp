// Windows as the program regains and passes the activation under a window
// manager: a window inside the frame hears that it is active again when a
// form over it closes, a single-instance window comes forward only when it
// is started again, what a form has typed survives a message box and
// another application's turn, a form opens with its first field selected,
// and Enter in a window opening on its buttons presses the default.
#include "E2eKit.h"
#include "Seeds.h"

#include "core/DateHelpers.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace ven;
using namespace ven::e2e;

// The calendar, active again inside the frame as the day's note form over
// it closes, shows the note just saved, and no longer shows it once the
// form has deleted it.
TEST(Activation, TheCalendarShowsTheNoteSavedOrDeletedInTheFormThatClosed)
{
    E2eKit kit;
    kit.prepareFolder();
    kit.startPrepared();
    kit.key("F3");
    ASSERT_TRUE(kit.waitWindow("CalendarWnd"));
    const auto noteShown = [&] { return kit.control("CalendarWnd", "NoteText").text(); };

    kit.clickControl("CalendarWnd", "Note");
    ASSERT_TRUE(kit.waitWindow("DailyNoteFr"));
    kit.clickControl("DailyNoteFr", "Note");
    kit.type("Collect the new glasses");
    ASSERT_TRUE(kit.waitFor([&] { return kit.control("DailyNoteFr", "Note").text() == "Collect the new glasses"; }, "the note typed"));
    kit.clickControl("DailyNoteFr", "Save");
    ASSERT_TRUE(kit.waitGone("DailyNoteFr"));
    EXPECT_TRUE(kit.waitFor([&] { return kit.isActive("CalendarWnd"); }, "the calendar active again"));
    EXPECT_TRUE(kit.waitFor([&] { return noteShown().contains("Collect the new glasses"); }, "the saved note in the calendar", 3000))
        << "the calendar shows \"" << noteShown().toStdString() << "\"";

    kit.clickControl("CalendarWnd", "Note");
    ASSERT_TRUE(kit.waitWindow("DailyNoteFr"));
    kit.clickControl("DailyNoteFr", "Delete");
    ASSERT_TRUE(kit.waitGone("DailyNoteFr"));
    EXPECT_TRUE(kit.waitFor([&] { return !noteShown().contains("Collect the new glasses"); }, "the deleted note gone from the calendar", 3000))
        << "the calendar shows \"" << noteShown().toStdString() << "\"";
}

// A single-instance window inside the frame stays behind the window being
// used there when the program regains the activation, and comes forward
// when it is started again.
TEST(Activation, ASingleInstanceWindowComesForwardOnlyWhenStartedAgain)
{
    E2eKit kit;
    kit.prepareFolder();
    seedSmallDataSet(kit);
    kit.startPrepared();
    kit.key("F3");
    ASSERT_TRUE(kit.waitWindow("CalendarWnd"));
    kit.menu("&Registers", {"&Anniversaries"});
    ASSERT_TRUE(kit.waitWindow("BirthdaysBr"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.isActive("BirthdaysBr"); }, "the anniversaries list active"));

    kit.awayAndBack();
    // The frame's re-activation is handled by now: the anniversaries list
    // is still the active window and the calendar has not come over it.
    kit.waitFor([&] { return kit.isActive("CalendarWnd"); }, QString(), 1500, false);
    EXPECT_TRUE(kit.isActive("BirthdaysBr")) << "the anniversaries list lost the activation";
    EXPECT_FALSE(kit.isActive("CalendarWnd")) << "the calendar came forward by itself";

    kit.key("F3");  // the second start
    EXPECT_TRUE(kit.waitFor([&] { return kit.isActive("CalendarWnd"); }, "the calendar forward on its second start"));
    int calendars = 0;
    for (const QJsonValue& w : kit.windows())
        calendars += w.toObject().value("procedure").toString() == "CalendarWnd";
    EXPECT_EQ(calendars, 1);
}

// What the anniversary form has typed survives its own message box and
// Alt+Tab to another application and back, while the list that opened it
// refreshes: neither the list's row nor the stored record comes back over
// the typing.
TEST(Activation, TypedValuesSurviveAMessageBoxAndAnotherApplicationsTurn)
{
    E2eKit kit;
    kit.prepareFolder();
    kit.seed([] {
        Context ctx;
        const struct { const char* name; int month, day; } people[] = {{"Aunt Matilda", 3, 5}, {"Uncle Bartholomew", 7, 21}};
        for (const auto& p : people) {
            const int32_t date = dayNumber(1950, p.month, p.day);
            putRecord(ctx, VenBirth, [&](Record& r) {
                r.set(BTH::DATE, date);
                r.set(BTH::NAME, p.name);
                r.set(BTH::DAYNO, int(NameDayNumber(date)));
                r.set(BTH::LINE, 0);
            });
        }
        ctx.closeAll();
    });
    kit.startPrepared();
    kit.menu("&Registers", {"&Anniversaries"});
    ASSERT_TRUE(kit.waitWindow("BirthdaysBr"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.rows("BirthdaysBr", "List").size() == 2; }, "both anniversaries listed"));
    kit.clickControl("BirthdaysBr", "Change");
    ASSERT_TRUE(kit.waitWindow("BirthFr"));
    const QString stored = kit.control("BirthFr", "Name").text();
    ASSERT_FALSE(stored.isEmpty());

    // A changed name survives another application's turn.
    kit.clickControl("BirthFr", "Name");
    kit.key("ctrl+a");
    kit.type("Cousin Theodora");
    ASSERT_TRUE(kit.waitFor([&] { return kit.control("BirthFr", "Name").text() == "Cousin Theodora"; }, "the name typed"));
    kit.awayAndBack();
    kit.waitFor([&] { return kit.control("BirthFr", "Name").text() != "Cousin Theodora"; }, QString(), 1000, false);
    EXPECT_EQ(kit.control("BirthFr", "Name").text(), "Cousin Theodora");

    // An emptied name and a typed line survive "Name Missing!".
    kit.clickControl("BirthFr", "Line");
    kit.key("ctrl+a");
    kit.type("4");
    kit.clickControl("BirthFr", "Name");
    kit.key("ctrl+a");
    kit.key("BackSpace");
    kit.clickControl("BirthFr", "OK");
    ASSERT_TRUE(kit.waitWindow("Error!"));
    EXPECT_TRUE(kit.control("Error!", "Name Missing!"));
    kit.key("Return");
    ASSERT_TRUE(kit.waitGone("Error!"));
    kit.waitFor([&] { return !kit.control("BirthFr", "Name").text().isEmpty(); }, QString(), 1000, false);
    EXPECT_EQ(kit.control("BirthFr", "Name").text(), "") << "the stored name came back";
    EXPECT_EQ(kit.control("BirthFr", "Line").text(), "4");
    EXPECT_EQ(kit.focus().value("control").toString(), "Name");
    EXPECT_EQ(kit.rows("BirthdaysBr", "List").size(), 2) << "a phantom row is listed";
}

// A record deleted from a list inside the frame by its form (which opens no
// window for a delete) leaves the list the active window: the day calendar
// opened before it stays behind.
TEST(Activation, ADeleteInAListInsideTheFrameKeepsTheListInFront)
{
    E2eKit kit;
    kit.prepareFolder();
    kit.seed([] {
        Context ctx;
        for (int d : {24, 25})
            putRecord(ctx, VenDays, [&](Record& r) {
                r.set(DAY::DATE, dayNumber(2026, 12, d));
                r.set(DAY::SHOW, 2);
                r.set(DAY::NAME, QStringLiteral("Day %1").arg(d));
            });
        ctx.closeAll();
    });
    kit.startPrepared();
    kit.key("F3");
    ASSERT_TRUE(kit.waitWindow("CalendarWnd"));
    kit.startProcedure("SpecialDaysBr");
    ASSERT_TRUE(kit.waitWindow("SpecialDaysBr"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.isActive("SpecialDaysBr"); }, "the special days list active"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.rows("SpecialDaysBr", "List").size() == 2; }, "the special days listed"));
    kit.clickControl("SpecialDaysBr", "Delete");
    ASSERT_TRUE(kit.waitFor([&] { return kit.rows("SpecialDaysBr", "List").size() == 1; }, "the special day deleted"));
    kit.waitFor([&] { return kit.isActive("CalendarWnd"); }, QString(), 1500, false);
    EXPECT_TRUE(kit.isActive("SpecialDaysBr")) << "the special days list lost the activation";
    EXPECT_FALSE(kit.isActive("CalendarWnd")) << "the day calendar came over the list";
}

// The date picker that a form inside the frame opens stays above the frame
// when the disabled form is clicked (the window manager's stacking, bottom
// first), so the form never waits for a window that cannot be seen; Esc
// then closes the picker, and the form after it.
TEST(Activation, ThePickerAFormWaitsForStaysAboveTheFrameWhenTheFormIsClicked)
{
    E2eKit kit;
    kit.prepareFolder();
    kit.startPrepared();
    kit.startProcedure("NotesFr", 1);
    ASSERT_TRUE(kit.waitWindow("NotesFr"));
    kit.click(kit.control("NotesFr", "Date"), 3);
    const Found picker = kit.waitWindow("Select Date");
    ASSERT_TRUE(picker);
    const QString pickerXid = picker.json.value("xid").toString();
    const QString frameXid = kit.frame().json.value("xid").toString();
    const auto stackedAbove = [&] {
        // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400006, 0x40002b"
        const QString list = kit.display().run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
        QList<qulonglong> ids;
        for (const QString& part : list.section('#', 1).split(',', Qt::SkipEmptyParts))
            ids.append(part.trimmed().toULongLong(nullptr, 16));
        const qsizetype p = ids.indexOf(pickerXid.toULongLong()), f = ids.indexOf(frameXid.toULongLong());
        return p >= 0 && f >= 0 && p > f;
    };
    ASSERT_TRUE(kit.waitFor(stackedAbove, "the picker above the frame"));

    // A point of the form's note that the picker does not cover.
    const QRect note = kit.control("NotesFr", "Note").rect();
    const QPoint onForm(note.left() + 8, note.center().y());
    ASSERT_FALSE(kit.frameOf(picker).contains(onForm));
    kit.click(onForm);
    ASSERT_TRUE(kit.waitFor([&] { return kit.isActive("Main"); }, "the frame active after the click"));
    kit.waitFor([&] { return !stackedAbove(); }, QString(), 1500, false);
    EXPECT_TRUE(stackedAbove()) << "the picker went behind the frame";

    kit.activate("Select Date");
    kit.key("Escape");
    ASSERT_TRUE(kit.waitGone("Select Date"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.window("NotesFr").json.value("enabled").toBool(); }, "the form enabled again"));
    kit.key("Escape");
    EXPECT_TRUE(kit.waitGone("NotesFr"));
}

namespace {
// Starts the program and opens a new daylight-saving change's form, active.
void openDaylightSavingForm(E2eKit& kit)
{
    kit.prepareFolder();
    kit.startPrepared();
    kit.startProcedure("DLS_Br");
    ASSERT_TRUE(kit.waitWindow("DLS_Br"));
    kit.clickControl("DLS_Br", "Insert");
    ASSERT_TRUE(kit.waitWindow("DLS_Fr"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.isActive("DLS_Fr"); }, "the form active"));
}
} // namespace

// The daylight-saving form opens inside the frame with its proposed date
// selected, also once the window manager has activated it: a typed date
// replaces it.
TEST(Activation, AFormOpensWithItsProposedValueSelected)
{
    E2eKit kit;
    ASSERT_NO_FATAL_FAILURE(openDaylightSavingForm(kit));
    ASSERT_EQ(kit.control("DLS_Fr", "Date").text(), "10-12-2026");
    EXPECT_EQ(kit.focus().value("control").toString(), "Date");
    kit.type("28-03-2027");
    kit.waitFor([&] { return kit.control("DLS_Fr", "Date").text().size() >= 10; }, "the date typed");
    EXPECT_EQ(kit.control("DLS_Fr", "Date").text(), "28-03-2027");
}

// A date that cannot be read is told once per Tab in a form inside the
// frame: the focus coming back to the field as the box closes (the frame's
// child activated again) tells nothing more, and a second Tab tells again.
TEST(Activation, ABadDateInAFrameChildIsToldOncePerTab)
{
    E2eKit kit;
    ASSERT_NO_FATAL_FAILURE(openDaylightSavingForm(kit));
    ASSERT_EQ(kit.focus().value("control").toString(), "Date");
    kit.type("45-45-2027");
    kit.waitFor([&] { return kit.control("DLS_Fr", "Date").text() == "45-45-2027"; }, "the date typed");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        kit.key("Tab");
        ASSERT_TRUE(kit.waitWindow("Invalid Entry", 5000));
        kit.waitFor([&] { return kit.activeWindow().title() == "Invalid Entry"; }, "the box active", 5000, false);
        kit.key("Return");
        ASSERT_TRUE(kit.waitGone("Invalid Entry", 5000));
        ASSERT_TRUE(kit.waitFor([&] { return kit.isActive("DLS_Fr"); }, "the form active again"));
        EXPECT_FALSE(kit.waitFor([&] { return bool(kit.window("Invalid Entry")); }, QString(), 1500, false))
            << "the message came twice";
        if (kit.window("Invalid Entry")) {
            kit.key("Return");
            kit.waitGone("Invalid Entry", 5000);
        }
        EXPECT_EQ(kit.focus().value("control").toString(), "Date");
        EXPECT_EQ(kit.control("DLS_Fr", "Date").text(), "45-45-2027");
    }
}

// The backup window opens with the focus on its buttons: Enter presses
// " BackUp All", the button drawn as the default.
TEST(Activation, EnterInTheBackupWindowBacksUpAll)
{
    E2eKit kit;
    kit.prepareFolder();
    const QString backup = kit.folder() + "-backup";
    kit.setIni("Paths", "BackUp_Path", backup);
    kit.startPrepared();
    kit.startProcedure("BackUpWnd");
    ASSERT_TRUE(kit.waitWindow("BackUpWnd"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.isActive("BackUpWnd"); }, "the backup window active"));
    kit.key("Return");
    EXPECT_TRUE(kit.waitFor([&] { return kit.log().contains("BackUp"); }, "the backup logged"));
    EXPECT_TRUE(kit.log().contains(" Total BackUp to: \"")) << kit.log().toStdString();
    kit.waitGone("BackUpWnd", 30000);
    QDir(backup).removeRecursively();
    for (int n = 1; n <= 2; ++n)
        QDir(backup + QStringLiteral("#%1").arg(n)).removeRecursively();
}
