// The special-day, anniversary and daylight-saving forms and lists through
// their widgets: new records' values, the layout by kind, the day number
// and line, the person lookup, the checks of OK, and the marks a stored
// daylight-saving change leaves in the calendar.
#include "WindowKit.h"

#include "calendar/BirthdaysBr.h"
#include "calendar/CalendarWnd.h"
#include "calendar/DLS_Br.h"
#include "calendar/NotesBr.h"
#include "calendar/SpecialDayRules.h"
#include "calendar/SpecialDaysBr.h"
#include "core/DateHelpers.h"
#include "core/DaylightSaving.h"
#include "core/Globals.h"
#include "core/Procedures.h"
#include "data/Dictionary.h"
#include "platform/DateTime.h"

#include <functional>

namespace ven::test {
namespace {

// Shorthand for dayNumber so records and expectations can be written as year, month and day; the
// result is the same serial the records store and the globals hold.
int32_t day(int y, int m, int d) { return dayNumber(y, m, d); }

// Adds one record to the file described by def, in a Context of its own, before any window is
// started, so the lists and forms read it from the file as if it had been stored earlier.
template <class Fill>
void add(const FileDef& def, Fill fill)
{
    Context ctx;
    KeyedFile& f = ctx.file(def);
    ASSERT_TRUE(f.open());
    // Clearing first means any field the filler leaves unset starts empty instead of keeping what
    // a previous record in this buffer held.
    f.rec().clear();
    fill(f.rec());
    // ASSERT_TRUE inside this helper returns from add only; the calling test goes on, with the
    // failure recorded.
    ASSERT_TRUE(f.add());
}

// ---------------------------------------------------------- special days ---

const QString SB = QStringLiteral("SpecialDaysBr"), SF = QStringLiteral("SpecialDaysFr");

// Show value 1 ("To") shows only the Before limit, 3 ("Both") shows Before and After, and the kind
// the form opens with shows only After.
TEST(SpecialDaysFr, StartsOnTheSelectedDayAndShowsTheLimitsByKind)
{
    WindowKit kit;
    // The form proposes the globally selected date, so the global is set before the list starts.
    SelectedDate = day(2026, 3, 3);
    kit.start([] { return makeSpecialDaysBr(); });
    kit.press(SB, "Insert");
    ASSERT_TRUE(kit.isOpen(SF));
    EXPECT_EQ(kit.window(SF).window().title(), "Adding a Special Day");
    EXPECT_EQ(kit.text(SF, "Date"), "03-03-2026");
    EXPECT_FALSE(kit.control(SF, "Before").isVisible());
    EXPECT_TRUE(kit.control(SF, "After").isVisible());
    kit.choose(SF, "Show", "1");  // "To"
    EXPECT_TRUE(kit.control(SF, "Before").isVisible());
    EXPECT_FALSE(kit.control(SF, "After").isVisible());
    kit.choose(SF, "Show", "3");  // "Both"
    EXPECT_TRUE(kit.control(SF, "Before").isVisible());
    EXPECT_TRUE(kit.control(SF, "After").isVisible());
    // An accepted date names a nameless day.
    kit.replaceText(SF, "Date", "24-12-2025");
    // Leaving the field is what checks the typed date; the name being empty at that point, the
    // date's text is copied into Name.
    kit.tab(SF);
    EXPECT_EQ(kit.text(SF, "Name"), "24-12-2025");
    kit.replaceText(SF, "Before", "7");
    kit.replaceText(SF, "After", "6");
    // Leaving the last edited limit commits its text before OK reads the fields.
    kit.tab(SF);
    kit.press(SF, "OK");
    EXPECT_FALSE(kit.isOpen(SF));
    ASSERT_EQ(kit.rows(SB), 1);
    // Column 0 holds the date, column 1 the kind's name, columns 3 and 4 the Before and After
    // limits; the limits are trimmed because the list may pad numbers.
    EXPECT_EQ(kit.cell(SB, 0, 0), "24-12-2025");
    EXPECT_EQ(kit.cell(SB, 0, 1), "Both");
    EXPECT_EQ(kit.cell(SB, 0, 3).trimmed(), "7");
    EXPECT_EQ(kit.cell(SB, 0, 4).trimmed(), "6");
}

// A record for 25-12-2026 of kind To is stored first. A new one of the same date and kind is
// refused with one box and the form stays open; switching the kind to 2 ("From") lets the same
// date in, so both date and kind make a record distinct.
TEST(SpecialDaysFr, KeepsOneRecordPerDateAndKindAndDeletesAtOnce)
{
    WindowKit kit;
    SelectedDate = day(2026, 12, 25);
    add(VenDays, [](Record& r) {
        r.set(DAY::DATE, day(2026, 12, 25));
        r.set(DAY::SHOW, int(ShowTo));
        r.set(DAY::NAME, "Xmas");
    });
    kit.start([] { return makeSpecialDaysBr(); });
    kit.press(SB, "Insert");
    kit.choose(SF, "Show", "1");
    kit.type(SF, "Name", "Again");
    kit.press(SF, "OK");
    ASSERT_EQ(kit.boxes().size(), 1u);  // the duplicate key
    ASSERT_TRUE(kit.isOpen(SF));
    // Same date, other kind: this time OK closes the form.
    kit.choose(SF, "Show", "2");
    kit.press(SF, "OK");
    EXPECT_FALSE(kit.isOpen(SF));
    EXPECT_EQ(kit.rows(SB), 2);
    // The two rows share the date; the To row comes before the From row.
    EXPECT_EQ(kit.cell(SB, 0, 1), "To");
    EXPECT_EQ(kit.cell(SB, 1, 1), "From");
    kit.highlight(SB, 0);
    // Delete acts on the highlighted row without opening the form and without asking, so the box
    // count stays at the single duplicate-key box.
    kit.press(SB, "Delete");
    EXPECT_FALSE(kit.isOpen(SF));
    EXPECT_EQ(kit.rows(SB), 1);
    EXPECT_EQ(WindowKit::records(VenDays).size(), 1u);
    EXPECT_EQ(kit.boxes().size(), 1u);
}

// A list showing its date key in a date column reads a typed date by it.
TEST(SpecialDaysBr, TheLocatorFindsATypedDate)
{
    WindowKit kit;
    for (const int32_t d : {day(2026, 3, 3), day(2026, 12, 24), day(2027, 1, 6)})
        add(VenDays, [d](Record& r) {
            r.set(DAY::DATE, d);
            r.set(DAY::SHOW, int(ShowTo));
            r.set(DAY::NAME, "Day");
        });
    kit.start([] { return makeSpecialDaysBr(); });
    // Each spelling must land on 24-12-2026. With "1.12.2026" the typed date is 1 December 2026,
    // which no record holds, so the highlight goes to the next stored date, 24-12-2026.
    for (const char* typed : {"24-12-2026", "24122026", "24.12.2026", "1.12.2026"}) {
        SCOPED_TRACE(typed);
        // Home first so each search starts from the top of the list, not from the row the last
        // search found.
        kit.keyInList(SB, Qt::Key_Home);
        kit.typeInList(SB, QString::fromLatin1(typed));
        EXPECT_EQ(kit.cell(SB, kit.highlighted(SB), 0), "24-12-2026");
    }
}

// --------------------------------------------------------- anniversaries ---

const QString BB = QStringLiteral("BirthdaysBr"), BF = QStringLiteral("BirthFr");

// A date typed past the last day the calendar holds is refused with the
// range and kept as typed, never turned into 31-12-2099 in silence. A range
// from day 1 names its first valid date.
TEST(CalendarForms, ADateTypedPastTheCalendarsLastDayIsRefusedWithTheRange)
{
    // Each list paired with its form's name and the range its refusal quotes: special days start
    // at 1900, anniversaries and notes at 1801, and all three end at 31-12-2099.
    const struct {
        std::function<std::unique_ptr<WindowController>()> list;
        QString listName, form;
        const char* range;
    } forms[] = {
        {[] { return makeSpecialDaysBr(); }, SB, SF, "01-01-1900 and 31-12-2099"},
        {[] { return makeBirthdaysBr(); }, QStringLiteral("BirthdaysBr"), QStringLiteral("BirthFr"), "01-01-1801 and 31-12-2099"},
        {[] { return makeNotesBr(); }, QStringLiteral("NotesBr"), QStringLiteral("NotesFr"), "01-01-1801 and 31-12-2099"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form.toStdString());
        // A fresh kit for each form, so the boxes counted below are only the ones this form
        // raised.
        WindowKit kit;
        SelectedDate = day(2026, 3, 3);
        kit.start(f.list);
        kit.press(f.listName, "Insert");
        ASSERT_TRUE(kit.isOpen(f.form));
        kit.replaceText(f.form, "Date", "24-02-2100");
        kit.tab(f.form);
        ASSERT_EQ(kit.boxes().size(), 1u);
        EXPECT_EQ(kit.boxes()[0].caption, "Range Error");
        EXPECT_TRUE(kit.boxes()[0].text.endsWith(QStringLiteral(" must be between %1.").arg(f.range)))
            << kit.boxes()[0].text.toStdString();
        EXPECT_EQ(kit.text(f.form, "Date"), "24-02-2100");
        // Focus returns to Date so the user can mend the typed text at once.
        EXPECT_EQ(kit.window(f.form).window().focusedControl(), "Date");
    }
}

// The day number gives a date the same number in every year, with the leap year's 24 February set
// apart as 366: in 1960, 23 February is 54, 25 February is 55 like 24 February 1961, 29 February
// is 59 like 28 February 1961, and 1 March is 60 in both years.
TEST(NameDayNumber, FixesEachDateOfTheYearToOneNumber)
{
    const std::tuple<int, int, int, int> cases[] = {
        {1960, 2, 24, 366}, {1961, 2, 24, 55}, {1960, 2, 25, 55}, {1960, 2, 29, 59}, {1961, 2, 28, 59},
        {1960, 1, 1, 1},    {1960, 2, 23, 54}, {1960, 3, 1, 60},  {1961, 3, 1, 60},  {1960, 12, 31, 365},
    };
    for (const auto& [y, m, d, n] : cases)
        EXPECT_EQ(NameDayNumber(day(y, m, d)), n) << d << "." << m << "." << y;
}

TEST(BirthFr, FilesTheAnniversaryUnderItsDayNumberAndTheNextFreeLine)
{
    WindowKit kit;
    kit.start([] { return makeBirthdaysBr(); });
    kit.press(BB, "Insert");
    ASSERT_TRUE(kit.isOpen(BF));
    EXPECT_EQ(kit.window(BF).window().title(), "Adding an Anniversary");
    EXPECT_EQ(kit.text(BF, "Date"), "09-12-1996");  // today, thirty years ago
    kit.replaceText(BF, "Date", "24-02-1960");
    kit.tab(BF);
    // Leaving Date recomputes Dayno: 24-02-1960 is the leap year's extra day, 366.
    EXPECT_EQ(kit.text(BF, "Dayno"), "366");
    // OK without a name.
    kit.press(BF, "OK");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "Name Missing!");
    EXPECT_EQ(kit.boxes()[0].caption, "Error!");
    kit.type(BF, "Name", "Leap Lad");
    kit.press(BF, "OK");
    EXPECT_FALSE(kit.isOpen(BF));
    // The line the form chose for the first record, read back from the file, so the second
    // record's proposed line can be checked against it.
    const int64_t firstLine = WindowKit::records(VenBirth).at(0).num(BTH::LINE);

    // A second one on the same day number gets the next line.
    kit.press(BB, "Insert");
    kit.replaceText(BF, "Date", "23-02-1960");
    kit.tab(BF);
    // Shift steps a week: 23 February plus seven days in 1960 passes 29 February.
    kit.key(BF, (Qt::SHIFT | Qt::Key_Up).toCombined(), "Date");  // 1 March
    kit.key(BF, (Qt::SHIFT | Qt::Key_Down).toCombined(), "Date");  // back to 23 February
    kit.key(BF, Qt::Key_Up, "Date");                                // 24 February
    EXPECT_EQ(kit.text(BF, "Dayno"), "366");
    // On the same day number the form proposes the line right after the first record's.
    EXPECT_EQ(kit.text(BF, "Line").toLongLong(), firstLine + 1);
    kit.type(BF, "Name", "Twin");
    kit.press(BF, "OK");
    EXPECT_FALSE(kit.isOpen(BF));
    EXPECT_EQ(kit.rows(BB), 2);
    // Row 1 is the second record; column 0 shows its day number and column 2 its name.
    EXPECT_EQ(kit.cell(BB, 1, 2), "Twin");
    EXPECT_EQ(kit.cell(BB, 1, 0), "366");
}

TEST(BirthFr, RefusesALineInUseAndAMissingDate)
{
    WindowKit kit;
    add(VenBirth, [](Record& r) {
        // The day number comes from the same function the form uses, so the stored record and the
        // new one share the key being tested.
        r.set(BTH::DAYNO, int(NameDayNumber(day(1996, 12, 9))));
        r.set(BTH::LINE, 1);
        r.set(BTH::NAME, "Taken");
        r.set(BTH::DATE, day(1996, 12, 9));
    });
    kit.start([] { return makeBirthdaysBr(); });
    kit.press(BB, "Insert");
    kit.type(BF, "Name", "Late");
    // Overwrites the proposed line to force the clash with the stored record.
    kit.replaceText(BF, "Line", "1");
    kit.press(BF, "OK");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "This Line Already in Use!");
    EXPECT_EQ(kit.window(BF).window().focusedControl(), "Line");
    kit.replaceText(BF, "Line", "2");
    kit.press(BF, "OK");
    EXPECT_FALSE(kit.isOpen(BF));
    EXPECT_EQ(WindowKit::records(VenBirth).size(), 2u);
}

// Clino 7 matches the address-book record with RECNO 7; leaving the field fills Name with the
// first and last name joined by a space.
TEST(BirthFr, TakesThePersonFromTheAddressBook)
{
    WindowKit kit;
    add(VenNam, [](Record& r) {
        r.set(NAM::RECNO, 7);
        r.set(NAM::FIRSTNAME, "Ada");
        r.set(NAM::LASTNAME, "Lovelace");
    });
    kit.start([] { return makeBirthdaysBr(); });
    kit.press(BB, "Insert");
    kit.type(BF, "Clino", "7");
    kit.tab(BF);
    EXPECT_EQ(kit.text(BF, "Name"), "Ada Lovelace");
    // A number no one holds leads into the names list (not built here: message 24).
    kit.replaceText(BF, "Clino", "99");
    kit.tab(BF);
    // The single box names NameBr, and the form stays open with the unknown number.
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_TRUE(kit.boxes()[0].text.contains("NameBr"));
    EXPECT_TRUE(kit.isOpen(BF));
}

// Today is 29 February 2024; thirty years back, 1994 has no 29 February, so the proposal is 1
// March. Alt+Up moves a month: 31 January becomes 31 February, and the three days past 1994's 28
// February carry into March, giving 03-03-1994.
TEST(BirthFr, ANewAnniversaryOnALeapDayStartsOnTheFirstOfMarch)
{
    WindowKit kit(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
    kit.start([] { return makeBirthdaysBr(); });
    kit.press(BB, "Insert");
    EXPECT_EQ(kit.text(BF, "Date"), "01-03-1994");
    kit.replaceText(BF, "Date", "31-01-1994");
    kit.tab(BF);
    kit.key(BF, (Qt::ALT | Qt::Key_Up).toCombined(), "Date");
    EXPECT_EQ(kit.text(BF, "Date"), "03-03-1994");
}

// ------------------------------------------------------ daylight saving ---

const QString DB = QStringLiteral("DLS_Br"), DF = QStringLiteral("DLS_Fr");

// What stored daylight-saving changes leave in the calendar: every special-day record and each
// note's text keyed by its date.
struct Marks {
    std::vector<Record> days;
    std::map<int64_t, QString> notes;
};
// Reads both files afresh on each call; if two notes shared a date, the later one read would
// replace the earlier in the map.
Marks marks()
{
    Marks m{WindowKit::records(VenDays), {}};
    for (const Record& r : WindowKit::records(VenNote))
        m.notes[r.num(ANT::DATE)] = r.str(ANT::NOTE);
    return m;
}

// Stores a daylight-saving change directly in Ven_DLS with the given date and sign and fixed TIME
// and CHANGE values; only that file is written, no special day and no note.
void addChange(int32_t date, const char* sign)
{
    // Capturing by reference is enough since add calls the filler before it returns.
    add(Ven_DLS, [&](Record& r) {
        r.set(DLS::DATE, date);
        r.set(DLS::TIME, 1080001);
        r.set(DLS::CHANGE, 360001);
        r.set(DLS::PLUSMINUS, sign);
    });
}

TEST(DLS_Fr, StoresAChangeWithItsSpecialDayAndNoteLine)
{
    WindowKit kit(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    // No change applied and one reported missing, so the effect of storing a change on both flags
    // shows below.
    DlsChanged = 0;
    DlsMissing = 1;
    kit.start([] { return makeDLS_Br(); });
    kit.press(DB, "Insert");
    ASSERT_TRUE(kit.isOpen(DF));
    EXPECT_EQ(kit.window(DF).window().title(), "Adding  DLS");
    EXPECT_EQ(kit.text(DF, "Date"), "04-05-2026");
    // The form proposes today with a 03:00 time and a change of 1.00.
    EXPECT_EQ(kit.text(DF, "Time"), "03:00");
    EXPECT_EQ(kit.text(DF, "Change").trimmed(), "1.00");
    // Today at 03:00 has passed: the clock would jump at once.
    kit.press(DF, "OK");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "The time of this change has already passed today.");
    EXPECT_TRUE(kit.isOpen(DF));
    // Up moves Date to 5 May, the day after today, so the 03:00 change still lies ahead.
    kit.key(DF, Qt::Key_Up, "Date");
    // The time steps by half an hour.
    kit.key(DF, Qt::Key_Up, "Time");
    EXPECT_EQ(kit.text(DF, "Time"), "03:30");
    // Down brings the time back to 03:00 before OK.
    kit.key(DF, Qt::Key_Down, "Time");
    kit.press(DF, "OK");
    EXPECT_FALSE(kit.isOpen(DF));
    // Storing the change sets DlsChanged and clears DlsMissing.
    EXPECT_EQ(DlsChanged, 1);
    EXPECT_EQ(DlsMissing, 0);
    const Marks m = marks();
    ASSERT_EQ(m.days.size(), 1u);
    // OK also marks the calendar: a Both special day on the change's date named "DLS Time" with
    // limits 7 and 6, and a note line with the time written with a dot, the name and CR LF.
    EXPECT_EQ(m.days[0].num(DAY::DATE), day(2026, 5, 5));
    EXPECT_EQ(m.days[0].num(DAY::SHOW), ShowBoth);
    EXPECT_EQ(m.days[0].num(DAY::DAYSB), 7);
    EXPECT_EQ(m.days[0].num(DAY::DAYSA), 6);
    EXPECT_EQ(m.days[0].str(DAY::NAME), "DLS Time");
    EXPECT_EQ(m.notes.at(day(2026, 5, 5)), "03.00 DLS Time\r\n");
    ASSERT_EQ(kit.rows(DB), 1);
    // Column 0 shows the weekday of 5 May 2026, a Tuesday; column 4 shows the sign.
    EXPECT_EQ(kit.cell(DB, 0, 0), "Tue");
    EXPECT_EQ(kit.cell(DB, 0, 4), "+");

    // A second change on that date is refused and leaves no second mark.
    kit.press(DB, "Insert");
    // Up from the proposed 4 May gives 5 May again, the date already stored.
    kit.key(DF, Qt::Key_Up, "Date");
    kit.press(DF, "OK");
    EXPECT_TRUE(kit.isOpen(DF));
    // The count includes the passed-time box from earlier.
    EXPECT_EQ(kit.boxes().size(), 2u);  // the duplicate key, no "Replace?"
    EXPECT_EQ(marks().notes.at(day(2026, 5, 5)), "03.00 DLS Time\r\n");
    kit.press(DF, "Cancel");
    // A delete writes no marks.
    kit.highlight(DB, 0);
    kit.press(DB, "Delete");
    // Unlike the special-day list, Delete here opens the form and the record goes on its OK.
    kit.press(DF, "OK");
    EXPECT_TRUE(WindowKit::records(Ven_DLS).empty());
    EXPECT_EQ(marks().notes.at(day(2026, 5, 5)), "03.00 DLS Time\r\n");
    EXPECT_EQ(marks().days.size(), 1u);
}

// The form sets the sign from the date: 30 June gets + and a special day named "DLS Time", 25
// October gets - and "STD Time".
TEST(DLS_Fr, TheSignFollowsTheDateAndNamesTheSpecialDay)
{
    WindowKit kit(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    kit.start([] { return makeDLS_Br(); });
    struct Case {
        const char* date;
        const char* sign;
        const char* name;
    };
    for (const Case& c : {Case{"30-06-2026", "+", "DLS Time"}, Case{"25-10-2026", "-", "STD Time"}}) {
        kit.press(DB, "Insert");
        kit.replaceText(DF, "Date", c.date);
        kit.tab(DF);
        // Read after Tab, so the radio button reflects the typed date.
        const bool plus = kit.control(DF, "Plus").as<QRadioButton>()->isChecked();
        EXPECT_EQ(plus, QString(c.sign) == "+") << c.date;
        kit.press(DF, "OK");
        EXPECT_FALSE(kit.isOpen(DF));
    }
    const Marks m = marks();
    ASSERT_EQ(m.days.size(), 2u);
    // The special days come in date order, June's before October's.
    EXPECT_EQ(m.days[0].str(DAY::NAME), "DLS Time");
    EXPECT_EQ(m.days[1].str(DAY::NAME), "STD Time");
    // The user's sign survives OK; editing the stored change keeps it.
    kit.highlight(DB, 1);
    kit.press(DB, "Change");
    EXPECT_TRUE(kit.control(DF, "Minus").as<QRadioButton>()->isChecked());
    // The user's choice goes against the sign the October date would give.
    kit.choose(DF, "PlusMinus", "+");
    kit.answer(2);  // keep the special day
    kit.press(DF, "OK");
    // Record 1 is the October change; its stored sign is the user's +.
    EXPECT_EQ(WindowKit::records(Ven_DLS).at(1).str(DLS::PLUSMINUS), "+");
    kit.highlight(DB, 1);
    kit.press(DB, "Change");
    // Reopening shows the stored sign, not one worked out again from the date.
    EXPECT_TRUE(kit.control(DF, "Plus").as<QRadioButton>()->isChecked());
    kit.press(DF, "Cancel");
}

// Today is 20 October 2026 at 01:00. A special day named Party already sits on the 25th; storing
// the change on that date asks before replacing it, and No keeps Party, whose name the note line
// then takes.
TEST(DLS_Fr, AsksBeforeReplacingASpecialDayAndMovesAPassedDateToToday)
{
    WindowKit kit(QDateTime(QDate(2026, 10, 20), QTime(1, 0)));
    add(VenDays, [](Record& r) {
        r.set(DAY::DATE, day(2026, 10, 25));
        r.set(DAY::SHOW, int(ShowBoth));
        r.set(DAY::NAME, "Party");
    });
    addChange(day(2026, 10, 25), "-");
    addChange(day(2026, 10, 1), "-");  // passed, not applied yet
    kit.start([] { return makeDLS_Br(); });
    // Rows are in date order: row 0 is the 1 October change, row 1 the 25 October one.
    kit.highlight(DB, 1);
    kit.press(DB, "Change");
    ASSERT_TRUE(kit.isOpen(DF));
    kit.answer(2);  // No: the special day stays
    kit.press(DF, "OK");
    ASSERT_EQ(kit.boxes().size(), 1u);
    // The question quotes the date and the name of the special day already there.
    EXPECT_EQ(kit.boxes()[0].text, "25-10-2026 Party\nReplace?");
    EXPECT_EQ(kit.boxes()[0].caption, "Replace?");
    EXPECT_EQ(marks().days.at(0).str(DAY::NAME), "Party");
    // The note line is written with the kept name.
    EXPECT_EQ(marks().notes.at(day(2026, 10, 25)), "03.00 Party\r\n");
    // The passed change opens on today.
    kit.highlight(DB, 0);
    kit.press(DB, "Change");
    // 1 October has passed, so the form proposes today, 20 October.
    EXPECT_EQ(kit.text(DF, "Date"), "20-10-2026");
    kit.press(DF, "Cancel");
}

// The proposed date is selected as the form opens: a typed date replaces it.
TEST(DLS_Fr, ATypedDateReplacesTheProposedOne)
{
    // Today is 9 December 2026; the proposal is checked first so the replacement below is seen.
    WindowKit kit(QDateTime(QDate(2026, 12, 9), QTime(10, 0)));
    kit.start([] { return makeDLS_Br(); });
    kit.press(DB, "Insert");
    ASSERT_EQ(kit.text(DF, "Date"), "09-12-2026");
    kit.type(DF, "Date", "28-03-2027");
    kit.tab(DF);
    EXPECT_EQ(kit.text(DF, "Date"), "28-03-2027");
    // 28 March 2027 gets the + sign.
    EXPECT_TRUE(kit.control(DF, "Plus").as<QRadioButton>()->isChecked());
    kit.press(DF, "Cancel");
}

} // namespace
} // namespace ven::test
