// The diary form through its widgets: a new entry's values per category,
// the time, advance, tape and date keys, saving with the alarm, the
// daily-note line and the sound settings, change and delete, a refused
// store, Send Fax, the clipboard, the lookups and the Documents tab.
#include "WindowKit.h"

#include "calendar/DailyNoteLine.h"
#include "calendar/DiaryFr.h"
#include "calendar/DiaryGlobals.h"
#include "core/AlarmScan.h"
#include "core/DateHelpers.h"
#include "core/Globals.h"
#include "core/Procedures.h"
#include "data/Dictionary.h"
#include "platform/DateTime.h"
#include "platform/Ini.h"
#include "platform/Picture.h"
#include "platform/RecordForm.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace ven::test {
namespace {

// The kit's moment: Wednesday 9 December 2026, 10:00.
const int32_t kToday = dayNumber(2026, 12, 9);
// Day number of a December 2026 day; dec(31) + 1 is used below as 1 January 2027.
int32_t dec(int day) { return dayNumber(2026, 12, day); }
// Time value for h:m with zero seconds, in the same units the form stores in BTIME and ETIME.
int32_t at(int h, int m) { return timeValue(h, m, 0); }
// Stored advance for m minutes: m * 6000 + 1, so minutes(10) is 60001 and minutes(0) is 1.
// Negative m gives a value below zero, as one advance case expects.
int32_t minutes(int m) { return m * 6000 + 1; }

// One diary row to add. The defaults let a case name only the category, the begin and the fields
// it needs, in declaration order: {4, dec(20), at(20, 15), dec(20), at(21, 45), "News",
// minutes(1), 0, {}, 0, "7"} reaches the channel by passing empty or zero values for memo and
// caller.
struct Entry {
    uint8_t category;
    int32_t bdate, btime, edate = 0, etime = 0;
    QString legend = {};
    int32_t warning = 0;
    uint8_t alarm = 0;
    QString memo = {};
    int32_t caller = 0;
    QString channel = {};
};

// Adds an entry under `number`.
void addEntry(int64_t number, const Entry& e)
{
    // A fresh Context for each call. The record is cleared first, so any field not set below is
    // left empty.
    Context ctx;
    KeyedFile& f = ctx.file(VenDry);
    // ASSERT_TRUE in a void helper returns only from this helper; the calling test goes on and
    // fails later on what is missing.
    ASSERT_TRUE(f.open());
    Record& r = f.rec();
    r.clear();
    r.set(DRY::NUMBER, number);
    // The same category id the form gives a new entry; documents are matched to an entry by it and
    // by the entry number.
    r.set(DRY::CATID, "D");
    r.set(DRY::CATEGORY, int(e.category));
    r.set(DRY::BDATE, e.bdate);
    r.set(DRY::BTIME, e.btime);
    r.set(DRY::EDATE, e.edate);
    r.set(DRY::ETIME, e.etime);
    r.set(DRY::LEGEND, e.legend);
    r.set(DRY::WARNING, e.warning);
    r.set(DRY::ALARM, int(e.alarm));
    r.set(DRY::MEMORANDUM, e.memo);
    r.set(DRY::CALLER, e.caller);
    r.set(DRY::C, e.channel);
    ASSERT_TRUE(f.add());
}

// An alarm numbered nbr and linked to diary entry drynum, dated 30 days after the kit's day at
// 08:00. A drynum of 0 links it to no entry, which is how the meeting test fills alarm numbers 1,
// 2 and 4.
void addAlarm(int32_t nbr, int32_t drynum, const QString& sound = {})
{
    Context ctx;
    KeyedFile& f = ctx.file(VenAlarm);
    ASSERT_TRUE(f.open());
    f.rec().clear();
    f.rec().set(ALA::NBR, nbr);
    f.rec().set(ALA::DATE, kToday + 30);
    f.rec().set(ALA::TIME, at(8, 0));
    f.rec().set(ALA::DRYNUM, drynum);
    f.rec().set(ALA::MESSAGE, "M");
    f.rec().set(ALA::DOW, "N");
    f.rec().set(ALA::SOUND, sound);
    ASSERT_TRUE(f.add());
}

// The fill callback sets fields on a cleared record of any file before it is added.
template <class Fill> void addRecord(const FileDef& def, Fill fill)
{
    Context ctx;
    KeyedFile& f = ctx.file(def);
    ASSERT_TRUE(f.open());
    f.rec().clear();
    fill(f.rec());
    ASSERT_TRUE(f.add());
}

// Rows in the order WindowKit returns them; the tests take back() as the entry stored last.
std::vector<Record> allRecords(const FileDef& def)
{
    return WindowKit::records(def);
}

// The first alarm whose DRYNUM matches, or nullopt, so a test can check both that an alarm was
// written and that it was removed.
std::optional<Record> alarmOf(int64_t drynum)
{
    for (const Record& a : allRecords(VenAlarm))
        if (a.num(ALA::DRYNUM) == drynum)
            return a;
    return std::nullopt;
}

// The note text for one day. An empty result stands both for no note and for an empty note.
QString noteOf(int32_t day)
{
    for (const Record& n : allRecords(VenNote))
        if (n.num(ANT::DATE) == day)
            return n.str(ANT::NOTE);
    return {};
}

// A procedure that stands in for a window this form calls: it notes its
// parameter and the document-owner globals, may fill its thread's buffer
// of a file, and ends at once with its response.
class StandIn : public WindowController {
public:
    // runs is held by reference, so every StandIn made for a test appends to the fixture's list.
    // That list must outlive the controller.
    StandIn(QStringList& runs, const QString& name, const QString& parameter, uint8_t response,
            std::function<void(StandIn&)> act = {})
        : WindowController(name, kDef, ProcedureTraits{}), runs_(runs), parameter_(parameter), response_(response),
          act_(std::move(act))
    {
    }

protected:
    // Records the call as "name(parameter) request N", for example "FaximileRp(5) request 0". It
    // then lets act fill a buffer and sets RESPONSE. Returning false ends the procedure before any
    // window is shown.
    bool setUp() override
    {
        runs_ << QStringLiteral("%1(%2) request %3").arg(procedure(), parameter_).arg(REQUEST);
        if (act_)
            act_(*this);
        RESPONSE = response_;
        return false;
    }

private:
    static inline const WindowDef kDef{.title = "StandIn", .controls = {}};
    QStringList& runs_;
    QString parameter_;
    uint8_t response_;
    std::function<void(StandIn&)> act_;
};

// Clears every global the form reads or writes. This runs in the fixture's constructor and
// destructor and at the start of looped cases, so one case's category, selection window, last
// times or sound choice does not carry into the next.
void resetDiaryGlobals()
{
    GCategory = 0;
    DiaryBeginDate = DiaryBeginTime = DiaryEndDate = DiaryEndTime = 0;
    LastBeginDate = LastBeginTime = LastEndDate = LastEndTime = 0;
    DiaryCopyRequested = 0;
    Sound_Path.clear();
    Sound_File.clear();
    GCatId.clear();
    GCatNum = 0;
    GDocPath.clear();
    GDocDescription.clear();
    AlarmsChanged = 0;
}

class DiaryFrTest : public testing::Test {
protected:
    DiaryFrTest()
    {
        // The data files are initialised before the globals are cleared, once for each test.
        InitDataFiles();
        resetDiaryGlobals();
    }
    ~DiaryFrTest() override
    {
        clearProcedures();
        resetDiaryGlobals();
    }

    // Runs the form on the frame's thread; for a change or delete the entry
    // with `number` is loaded into that thread's buffer first.
    void open(uint8_t request, int64_t number = 0)
    {
        // A number of 0 means an insert and loads nothing. A change or delete fetches the row by
        // NUMBER_KEY into the frame thread's VenDry buffer, where the form takes its current
        // record from.
        if (number) {
            KeyedFile& f = threadContext(kFrameThread).file(VenDry);
            ASSERT_TRUE(f.open());
            f.rec().clear();
            f.rec().set(DRY::NUMBER, number);
            ASSERT_TRUE(f.get(DRY::NUMBER_KEY));
        }
        // Reset so that a response left by an earlier open in the same test is not read as this
        // call's.
        response = 0;
        kit.call(makeDiaryFr(), request, &response);
        // The check expects the form to stay open after the call, so open() cannot be used for a
        // request that closes the form at once.
        ASSERT_TRUE(kit.isOpen("DiaryFr"));
    }
    // A copy of a listed entry, as the browse's Copy prepares it.
    void openCopy(const Entry& e)
    {
        // The copy is prepared in the frame thread's buffer, the one the form starts from.
        KeyedFile& f = threadContext(kFrameThread).file(VenDry);
        ASSERT_TRUE(f.open());
        // primeRecord gives a fresh insert buffer. Only the category, dates, times, warning and
        // alarm are copied onto it below; an Entry's legend, memo, caller and channel are not.
        ASSERT_TRUE(f.primeRecord());
        Record& r = f.rec();
        r.set(DRY::CATEGORY, int(e.category));
        r.set(DRY::BDATE, e.bdate);
        r.set(DRY::BTIME, e.btime);
        r.set(DRY::EDATE, e.edate);
        r.set(DRY::ETIME, e.etime);
        r.set(DRY::WARNING, e.warning);
        r.set(DRY::ALARM, int(e.alarm));
        // Marks the buffer as already prepared for the insert, and DiaryCopyRequested tells the
        // form this insert is a copy.
        markInsertPrepared(f, true);
        DiaryCopyRequested = 1;
        kit.call(makeDiaryFr(), InsertRecord, &response);
        ASSERT_TRUE(kit.isOpen("DiaryFr"));
    }
    // The form's live record. Reads see what the form holds now, before OK, including values that
    // only keys or lookups have set.
    Record& buffer() { return dynamic_cast<RecordForm&>(kit.window("DiaryFr")).primary().rec(); }
    QString text(const QString& control) { return kit.text("DiaryFr", control); }
    bool shown(const QString& control) { return kit.control("DiaryFr", control).isVisible(); }
    // Replaces a field's text and leaves it with Tab, as a person would.
    void type(const QString& control, const QString& t)
    {
        kit.replaceText("DiaryFr", control, t);
        kit.tab("DiaryFr");
    }
    void press(const QString& control) { kit.press("DiaryFr", control); }
    // combined is a Qt key code with its modifiers, as built with toCombined() in the tests.
    void key(const QString& control, int combined) { kit.key("DiaryFr", combined, control); }
    // Registers a procedure under name, and each call builds a new StandIn. response and act are
    // captured by value, and runs through this.
    void stand(const QString& name, uint8_t response, std::function<void(StandIn&)> act = {})
    {
        defineProcedure(name, [this, name, response, act](const QString& p) {
            return std::make_unique<StandIn>(runs, name, p, response, act);
        });
    }

    WindowKit kit;
    uint8_t response = 0;
    QStringList runs;
};

// ------------------------------------------------------- a new entry ---

TEST_F(DiaryFrTest, NewEntryStartsByItsCategory)
{
    // What each GCategory should start a new entry with: title, begin and end, advance and alarm
    // flag, which controls are visible or hidden, and which control has the focus.
    struct Case {
        uint8_t gcategory;
        const char* title;
        int32_t bdate, btime, edate, etime;
        int32_t warning;
        bool alarm;
        std::vector<const char*> shown, hidden;
        const char* focus;
    };
    // The kit's moment, 10:00. Categories 0, 2 and 5 begin at today and now.
    const int32_t now = at(10, 0);
    // In the meeting case the last meeting's 10:00 to 11:00 is set on the window's first day,
    // dec(7), with a 60-minute advance. The project case takes the window's begin, dec(7) at
    // 08:00, for both begin and end. Categories 0 and 5 share a title and both show SendFax.
    const Case cases[] = {
        {0, "Adding a Telephone Message/Fax", kToday, now, 0, 0, 1, false,
         {"MemoTab", "CallerBlock", "ClientBlock", "SendFax"}, {"EndDate", "Ch", "Alarm", "Advance", "GenMemo", "Sound"}, "BeginDate"},
        {1, "Adding a Project Event", dec(7), at(8, 0), dec(7), at(8, 0), 0, false,
         {"EndDate", "EndTime", "GenMemo"}, {"MemoTab", "CallerBlock", "SendFax", "Ch", "Alarm", "Advance", "Sound"}, "BeginDate"},
        {2, "Adding a Miscellaneous Note", kToday, now, 0, 0, 0, false, {"GenMemo"}, {"EndDate", "MemoTab", "Alarm", "Sound"}, "BeginDate"},
        // The last meeting was on the 5th; the selection's window begins on
        // the 7th, and the end follows the begin there.
        {3, "Adding a Meeting", dec(7), at(10, 0), dec(7), at(11, 0), minutes(60), true,
         {"EndDate", "Alarm", "Advance", "GenMemo", "Sound"}, {"MemoTab", "CallerBlock", "SendFax", "Ch", "Tp"}, "BeginDate"},
        {4, "Adding an Extra Event", dec(7), at(10, 0), dec(7), at(11, 0), minutes(1), true,
         {"EndDate", "Ch", "Tp", "Alarm", "Advance", "GenMemo", "Sound"}, {"MemoTab", "CallerBlock", "SendFax"}, "GenMemo"},
        {5, "Adding a Telephone Message/Fax", kToday, now, 0, 0, 1, false, {"SendFax"}, {"EndDate"}, "BeginDate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "GCategory " << int(c.gcategory));
        // Cleared per case so that only the values set below shape this case's defaults.
        resetDiaryGlobals();
        GCategory = c.gcategory;
        // The selection window runs from dec(7) 08:00 to dec(31); the last meeting stored was
        // dec(5), 10:00 to 11:00.
        DiaryBeginDate = dec(7);
        DiaryBeginTime = at(8, 0);
        DiaryEndDate = dec(31);
        LastBeginDate = LastEndDate = dec(5);
        LastBeginTime = at(10, 0);
        LastEndTime = at(11, 0);
        open(InsertRecord);
        const Record& r = buffer();
        EXPECT_EQ(kit.window("DiaryFr").window().title(), c.title);
        EXPECT_EQ(r.num(DRY::BDATE), c.bdate);
        EXPECT_EQ(r.num(DRY::BTIME), c.btime);
        EXPECT_EQ(r.num(DRY::EDATE), c.edate);
        EXPECT_EQ(r.num(DRY::ETIME), c.etime);
        EXPECT_EQ(r.num(DRY::WARNING), c.warning);
        EXPECT_EQ(r.num(DRY::ALARM), c.alarm ? 1 : 0);
        EXPECT_EQ(r.str(DRY::CATID), "D");
        EXPECT_EQ(text("BeginDate"), formatDate(c.bdate, u"D06-B"));
        EXPECT_EQ(text("BeginWeekday"), WeekdayName(c.bdate).left(3));
        for (const char* s : c.shown)
            EXPECT_TRUE(shown(s)) << s;
        for (const char* h : c.hidden)
            EXPECT_FALSE(shown(h)) << h;
        EXPECT_EQ(kit.window("DiaryFr").window().focusedControl(), c.focus);
        // Cancel closes the form with RequestCancelled, so the next case opens a fresh one.
        press("Cancel");
        EXPECT_EQ(response, RequestCancelled);
    }
}

// A new project, meeting or extra entry from a window of whole days begins
// at midnight, a time (not "no time"), and ends an hour on; so it is stored
// and so it reads back.
TEST_F(DiaryFrTest, ANewEntryFromAWholeDayWindowBeginsAtMidnightAndEndsAnHourOn)
{
    for (const uint8_t category : {1, 3, 4}) {
        SCOPED_TRACE(category);
        resetDiaryGlobals();
        GCategory = category;
        DiaryBeginDate = DiaryEndDate = dec(7);
        // A begin time of 1 and an end of kLastTime make the selection window whole days.
        DiaryBeginTime = 1;
        DiaryEndTime = kLastTime;
        open(InsertRecord);
        EXPECT_EQ(text("BeginTime"), "00.00");
        EXPECT_EQ(text("EndTime"), "01.00");
        EXPECT_EQ(text("EndDate"), "07-12-2026");
        type("Legend", "Whole day");
        press("OK");
        ASSERT_FALSE(kit.isOpen("DiaryFr"));
        // The entry just stored is the last row in the file.
        const Record stored = allRecords(VenDry).back();
        EXPECT_EQ(formatTime(int32_t(stored.num(DRY::BTIME)), u"T01.B"), "00.00");
        // Midnight formats as "00.00" and so could not be told from a zero time by the check
        // above; this check tells them apart.
        EXPECT_NE(stored.num(DRY::BTIME), 0);
        EXPECT_EQ(stored.num(DRY::EDATE), dec(7));
        EXPECT_EQ(formatTime(int32_t(stored.num(DRY::ETIME)), u"T01.B"), "01.00");
        // Opened again, the stored entry shows midnight.
        open(ChangeRecord, stored.num(DRY::NUMBER));
        EXPECT_EQ(text("BeginTime"), "00.00");
        EXPECT_EQ(text("EndTime"), "01.00");
        press("Cancel");
    }
}

TEST_F(DiaryFrTest, CopyKeepsTheCopiedTimesOnlyWhereTheCategoryDoes)
{
    // Last times of 07:00 to 07:30 on dec(1) would shape a plain new meeting; a copy must keep its
    // own times instead.
    LastBeginDate = LastEndDate = dec(1);
    LastBeginTime = at(7, 0);
    LastEndTime = at(7, 30);
    GCategory = 3;
    // A meeting copied from dec(5) 14:00 to 15:00 with a 15-minute advance and its alarm off.
    openCopy({3, dec(5), at(14, 0), dec(5), at(15, 0), {}, minutes(15), 0});
    EXPECT_EQ(buffer().num(DRY::BDATE), dec(5));
    EXPECT_EQ(buffer().num(DRY::BTIME), at(14, 0));
    EXPECT_EQ(buffer().num(DRY::ETIME), at(15, 0));
    EXPECT_EQ(buffer().num(DRY::WARNING), minutes(15));
    EXPECT_EQ(buffer().num(DRY::ALARM), 0);
    press("Cancel");
    EXPECT_EQ(DiaryCopyRequested, 0);  // cleared as the window closes

    // For a note the copied times are not kept: the buffer starts at today, 10:00, as a new note
    // does.
    GCategory = 2;
    openCopy({2, dec(5), at(14, 0)});
    EXPECT_EQ(buffer().num(DRY::BDATE), kToday);
    EXPECT_EQ(buffer().num(DRY::BTIME), at(10, 0));
}

// An entry across midnight keeps its end through Tab from the begin date on
// and through OK: copied, changed, and a new one made from its times (which
// ends an hour after its begin, as a new entry does).
TEST_F(DiaryFrTest, AnEntryAcrossMidnightKeepsItsEndThroughTheBeginFields)
{
    // The day after dec(31), that is 1 January 2027.
    const int32_t newYear = dec(31) + 1;
    // Clicks into the begin date, tabs through the begin and end fields and
    // stores; the entry stored last.
    auto tabThroughAndStore = [&] {
        kit.focus("DiaryFr", "BeginDate");
        for (const char* next : {"BeginTime", "EndDate", "EndTime"}) {
            kit.tab("DiaryFr");
            EXPECT_EQ(kit.window("DiaryFr").window().focusedControl(), next);
            EXPECT_EQ(text("EndDate"), "01-01-2027") << "in " << next;
            EXPECT_EQ(text("EndTime"), "00.30") << "in " << next;
        }
        press("OK");
        EXPECT_FALSE(kit.isOpen("DiaryFr"));
        return allRecords(VenDry).back();
    };
    auto expectAcrossMidnight = [&](const Record& r) {
        EXPECT_EQ(r.num(DRY::BDATE), dec(31));
        EXPECT_EQ(r.num(DRY::BTIME), at(23, 30));
        EXPECT_EQ(r.num(DRY::EDATE), newYear);
        EXPECT_EQ(r.num(DRY::ETIME), at(0, 30));
    };
    // The expected row count: a copy adds one row, a change adds none.
    size_t stored = 0;
    for (const uint8_t category : {1, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "category " << int(category));
        GCategory = category;
        openCopy({category, dec(31), at(23, 30), newYear, at(0, 30), "Late show", minutes(15), 1});
        EXPECT_EQ(text("EndDate"), "01-01-2027");
        EXPECT_EQ(text("EndTime"), "00.30");
        const Record copy = tabThroughAndStore();
        // The copy is a new row, so the count goes up by one.
        ASSERT_EQ(allRecords(VenDry).size(), ++stored);
        EXPECT_EQ(copy.num(DRY::CATEGORY), category);
        expectAcrossMidnight(copy);

        // Reopens the copy just stored and stores it again unchanged; the same number shows it was
        // updated in place.
        open(ChangeRecord, copy.num(DRY::NUMBER));
        const Record changed = tabThroughAndStore();
        ASSERT_EQ(allRecords(VenDry).size(), stored);
        EXPECT_EQ(changed.num(DRY::NUMBER), copy.num(DRY::NUMBER));
        expectAcrossMidnight(changed);
    }
    // A new meeting and extra entry start from the last one's times: an
    // hour from 23:30, not an empty entry nor a whole day.
    for (const uint8_t category : {3, 4}) {
        SCOPED_TRACE(testing::Message() << "new, category " << int(category));
        GCategory = category;
        // The window only has to contain dec(31). The begin of 23:30 comes from LastBegin/LastEnd
        // values left by the stores above.
        DiaryBeginDate = dec(1);
        DiaryEndDate = newYear + 30;  // the selection's window
        open(InsertRecord);
        expectAcrossMidnight(buffer());
        expectAcrossMidnight(tabThroughAndStore());
        ASSERT_EQ(allRecords(VenDry).size(), ++stored);
    }
    // An end the user set stays as the focus goes back through the begin.
    open(InsertRecord);
    kit.focus("DiaryFr", "EndTime");
    // An end the user types, on the day after the begin.
    type("EndTime", "02.00");
    // Going back through the begin fields must not reset this end to the begin plus an hour.
    for (int i = 0; i < 4; ++i)
        kit.backtab("DiaryFr");
    EXPECT_EQ(kit.window("DiaryFr").window().focusedControl(), "BeginDate");
    EXPECT_EQ(text("EndDate"), "01-01-2027");
    EXPECT_EQ(text("EndTime"), "02.00");
    press("OK");
    ASSERT_FALSE(kit.isOpen("DiaryFr"));
    EXPECT_EQ(allRecords(VenDry).back().num(DRY::EDATE), newYear);
    EXPECT_EQ(allRecords(VenDry).back().num(DRY::ETIME), at(2, 0));
}

TEST_F(DiaryFrTest, SwitchingTheCategoryChangesOnlyWhatTheFormShows)
{
    // With GCategory 0 the form starts a phone message at today 10:00, with warning 1 and the
    // alarm off.
    open(InsertRecord);
    kit.choose("DiaryFr", "Category", "3");
    EXPECT_EQ(kit.window("DiaryFr").window().title(), "Adding a Meeting");
    EXPECT_EQ(buffer().num(DRY::CATEGORY), 3);
    EXPECT_TRUE(shown("Advance"));
    EXPECT_FALSE(shown("SendFax"));
    EXPECT_EQ(buffer().num(DRY::WARNING), 1);  // the meeting's values are not applied
    EXPECT_EQ(buffer().num(DRY::ALARM), 0);
    // An end appears with the category: the begin's day, an hour later.
    EXPECT_EQ(buffer().num(DRY::EDATE), kToday);
    EXPECT_EQ(buffer().num(DRY::ETIME), at(11, 0));
}

// ------------------------------------------------------------ the keys ---

TEST_F(DiaryFrTest, TimeAdvanceTapeAndDateKeys)
{
    // Category 4 shows BeginTime, Advance and Tp, all of which the cases below step.
    GCategory = 4;
    DiaryBeginDate = kToday + 1;  // tomorrow: the advance is not lowered
    open(InsertRecord);
    // Plain arrows and modifier combinations, each combined into one int for kit.key.
    const int up = Qt::Key_Up, down = Qt::Key_Down;
    const int shiftUp = (Qt::SHIFT | Qt::Key_Up).toCombined(), shiftDown = (Qt::SHIFT | Qt::Key_Down).toCombined();
    const int altUp = (Qt::ALT | Qt::Key_Up).toCombined(), ctrlUp = (Qt::CTRL | Qt::Key_Up).toCombined();
    const int ctrlDown = (Qt::CTRL | Qt::Key_Down).toCombined();
    struct Case {
        const char* control;
        const char* typed;
        int key;
        uint16_t field;
        QVariant expected;
    };
    // Each case types its own start value first, so no case depends on the one before. As worked
    // numbers: Alt+Up on 31 January moves a month to 3 March in 2026 and to 2 March in the leap
    // year 2028; Ctrl+Up on 29-02-2028 gives 1 March 2029; Shift+Down on 9 December gives the 2nd.
    // Up on Tp 999 gives an empty Tp, and Down from empty gives 999.
    const Case cases[] = {
        {"BeginTime", "10.03", shiftUp, DRY::BTIME, at(10, 10)},  // 10:08 to the nearest five minutes
        {"BeginTime", "00.02", shiftDown, DRY::BTIME, 100},
        {"BeginTime", "10.03", altUp, DRY::BTIME, at(10, 15)},
        {"BeginTime", "10.03", ctrlDown, DRY::BTIME, at(9, 5)},
        {"BeginTime", "23.58", ctrlUp, DRY::BTIME, 8634000},
        {"BeginTime", "10.03", up, DRY::BTIME, at(10, 4)},  // the spin's arrows: a minute
        {"BeginTime", "10.03", down, DRY::BTIME, at(10, 2)},
        {"Advance", "1.00", ctrlUp, DRY::WARNING, minutes(120)},
        {"Advance", "0.03", shiftDown, DRY::WARNING, 1},
        {"Advance", "0.10", up, DRY::WARNING, minutes(11)},
        {"Tp", "999", up, DRY::T, ""},
        {"Tp", "", down, DRY::T, "999"},
        {"BeginDate", "31-01-2026", altUp, DRY::BDATE, dayNumber(2026, 3, 3)},
        {"BeginDate", "31-01-2028", altUp, DRY::BDATE, dayNumber(2028, 3, 2)},
        {"BeginDate", "29-02-2028", ctrlUp, DRY::BDATE, dayNumber(2029, 3, 1)},
        {"BeginDate", "09-12-2026", shiftDown, DRY::BDATE, dec(2)},
        {"BeginDate", "01-01-1900", down, DRY::BDATE, dayNumber(1900, 1, 1)},  // held within 1900 .. 2099
    };
    // The expected QVariant's type picks a string or a numeric read of the buffer field.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << " " << c.typed << " key " << c.key);
        type(c.control, c.typed);
        key(c.control, c.key);
        if (c.expected.typeId() == QMetaType::QString)
            EXPECT_EQ(buffer().str(c.field), c.expected.toString());
        else
            EXPECT_EQ(buffer().num(c.field), c.expected.toLongLong());
    }
    // The last case left the begin on 1 January 1900, and the weekday field follows it.
    EXPECT_EQ(text("BeginWeekday"), "Mon");  // 1 January 1900
}

// A channel the spin cannot take is refused with the spin's own range.
TEST_F(DiaryFrTest, AChannelOutsideItsRangeIsRefusedNamingTheRange)
{
    GCategory = 4;
    open(InsertRecord);
    // "150" is above 99 and "x" is not a number; both get the same box, which names the range 1 to
    // 99.
    for (const char* typed : {"150", "x"}) {
        SCOPED_TRACE(typed);
        // Cleared for each case, so exactly one box is expected from each refusal.
        kit.clearBoxes();
        type("Ch", typed);
        ASSERT_EQ(kit.boxes().size(), 1u);
        EXPECT_EQ(kit.boxes()[0].caption, "Invalid Entry");
        EXPECT_EQ(kit.boxes()[0].text, QString("\"%1\" is not a valid number.\nType a whole number from 1 to 99.").arg(typed));
        // The focus stays on the refused field so the user can correct it.
        EXPECT_EQ(kit.window("DiaryFr").window().focusedControl(), "Ch");
    }
    kit.clearBoxes();
    type("Ch", "7");
    EXPECT_TRUE(kit.boxes().empty());
    // Compared trimmed, since the stored field may be padded.
    EXPECT_EQ(buffer().str(DRY::C).trimmed(), "7");
}

// A date or time typed but not yet confirmed is where a stepping key starts.
TEST_F(DiaryFrTest, SteppingKeysStartFromTheTypedValue)
{
    GCategory = 3;
    DiaryBeginDate = kToday + 1;
    open(InsertRecord);
    // Typed but not confirmed with Tab. Alt+Up must still start from 31-01-2025 and land on 3
    // March 2025, since 2025 is not a leap year.
    kit.replaceText("DiaryFr", "BeginDate", "31-01-2025");
    key("BeginDate", (Qt::ALT | Qt::Key_Up).toCombined());
    EXPECT_EQ(buffer().num(DRY::BDATE), dayNumber(2025, 3, 3));
    EXPECT_EQ(text("BeginDate"), "03-03-2025");
    kit.replaceText("DiaryFr", "BeginTime", "14.02");
    // 14:02 plus five minutes is 14:07, and to the nearest five minutes that is 14:05.
    key("BeginTime", (Qt::SHIFT | Qt::Key_Up).toCombined());
    EXPECT_EQ(buffer().num(DRY::BTIME), at(14, 5));
}

TEST_F(DiaryFrTest, AdvanceOnTodaysMeetingLeavesAMinuteBeforeTheAlarm)
{
    struct Case {
        const char* begin;
        int32_t expected;
    };
    // The form's moment is 10:00. In every case begin minus the expected advance is 10:02: 10:10 -
    // 8, 10:12 - 10 and 09:50 + 12.
    const Case cases[] = {
        {"10.10", minutes(8)},  // exactly 10 minutes from now: an hour becomes 8 whole minutes
        {"10.12", minutes(10)},
        {"09.50", minutes(-12)},  // passed: below 0, so that the alarm lies a minute ahead (10:02)
    };
    GCategory = 3;
    DiaryBeginDate = kToday;
    // One form for all cases. The begin is typed before the advance, so the advance is lowered
    // against that begin.
    open(InsertRecord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin);
        type("BeginTime", c.begin);
        type("Advance", "1.00");
        EXPECT_EQ(buffer().num(DRY::WARNING), c.expected);
    }
}

TEST_F(DiaryFrTest, EnteringTheBeginTimeMovesTheEndAnHourOn)
{
    // A project whose end equals its begin, at 23:30 today.
    addEntry(1, {1, kToday, at(23, 30), kToday, at(23, 30), "Late"});
    open(ChangeRecord, 1);
    // Only entering the field is done here, not leaving it. After the events settle, the end has
    // moved an hour on, across midnight to 00:30 tomorrow.
    kit.control("DiaryFr", "BeginTime").select();
    kit.settle();
    EXPECT_EQ(buffer().num(DRY::EDATE), kToday + 1);
    EXPECT_EQ(buffer().num(DRY::ETIME), at(0, 30));
}

// ---------------------------------------------------------------- saving ---

// A legend typed and OK's key pressed without leaving the field: the entry
// is stored with what was typed; so also after Clip&brd, which redisplays
// the form before it copies the legend.
TEST_F(DiaryFrTest, OKsKeyPressedInTheLegendStoresTheLegendTyped)
{
    GCategory = 2;
    DiaryBeginDate = kToday;
    open(InsertRecord);
    // The legend is typed but the field is not left.
    kit.replaceText("DiaryFr", "Legend", "Budget");
    // The Alt-key mnemonic presses Clip&brd without moving the focus out of Legend.
    kit.mnemonic("DiaryFr", "Clipbrd");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Budget")) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(text("Legend"), "Budget");
    // kit.type appends to the text already in the field, giving "Budget plans".
    kit.type("DiaryFr", "Legend", " plans");
    kit.mnemonic("DiaryFr", "OK");
    ASSERT_FALSE(kit.isOpen("DiaryFr"));
    EXPECT_TRUE(kit.boxes().empty());
    ASSERT_EQ(allRecords(VenDry).size(), 1u);
    EXPECT_EQ(allRecords(VenDry)[0].str(DRY::LEGEND).trimmed(), "Budget plans");
}

// An alarm that cannot be written is told, and the form stays open on the
// stored entry; OK then tries the alarm again.
TEST_F(DiaryFrTest, AnAlarmThatCannotBeWrittenIsToldAndTheFormStaysOpen)
{
    GCategory = 3;
    DiaryBeginDate = kToday;
    open(InsertRecord);
    type("BeginTime", "10.30");
    type("Legend", "Budget");
    // The alarm file's path on disk, taken while the form is open.
    const QString path = Store::instance().pathOf(VenAlarm);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(8192, '\x5a'));  // the alarm file is damaged under the open form
    }
    press("OK");
    // The form stays open, and a box names the alarm file.
    ASSERT_TRUE(kit.isOpen("DiaryFr")) << "the entry is kept open";
    ASSERT_FALSE(kit.boxes().empty());
    EXPECT_TRUE(kit.boxes().back().text.contains("VenAlarm")) << kit.boxes().back().text.toStdString();
    EXPECT_EQ(allRecords(VenDry).size(), 1u) << "the entry itself is stored";
    // Cancel then closes the form; the entry stored before the alarm failed stays stored.
    press("Cancel");
    EXPECT_FALSE(kit.isOpen("DiaryFr"));
}

TEST_F(DiaryFrTest, SavingAMeetingWritesItsAlarmItsNoteLineAndTheSound)
{
    // The sound folder with a trailing slash. The ini and the globals later hold it without the
    // slash.
    const QString sounds = kit.folder("Sounds") + "/";
    QDir().mkpath(sounds);
    // Bell.wav has a path and Gong.wav has none, so the choice below has a folder to join.
    addRecord(VenWav, [&](Record& r) {
        r.set(WAV::FILENAME, "Bell.wav");
        r.set(WAV::FILEPATH, sounds);
    });
    addRecord(VenWav, [&](Record& r) { r.set(WAV::FILENAME, "Gong.wav"); });
    for (int nbr : {1, 2, 4})
        addAlarm(nbr, 0);  // alarms of their own; the new one fills the gap
    GCategory = 3;
    DiaryBeginDate = kToday;
    // A meeting begun today; a 10-minute advance on 10:12 puts the alarm at 10:02 and is not
    // lowered.
    open(InsertRecord);
    type("BeginTime", "10.12");
    type("EndTime", "11.00");
    type("Legend", "Budget");
    type("Advance", "0.10");
    kit.choose("DiaryFr", "Sound", "Bell.wav");
    // Typing into the memo with Return gives a line break, which is stored as "\r\n".
    QWidget* memo = kit.control("DiaryFr", "GenMemo").widget();
    memo->setFocus();
    QTest::keyClicks(memo, "Agenda");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "Figures");
    press("OK");
    ASSERT_FALSE(kit.isOpen("DiaryFr"));
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_TRUE(kit.boxes().empty());

    const std::vector<Record> entries = allRecords(VenDry);
    ASSERT_EQ(entries.size(), 1u);
    const Record& e = entries[0];
    EXPECT_EQ(e.num(DRY::NUMBER), 2);  // the record reserved for the insert is counted
    EXPECT_EQ(e.num(DRY::CATEGORY), 3);
    EXPECT_EQ(e.num(DRY::BDATE), kToday);
    EXPECT_EQ(e.num(DRY::BTIME), at(10, 12));
    EXPECT_EQ(e.num(DRY::EDATE), kToday);
    EXPECT_EQ(e.num(DRY::ETIME), at(11, 0));
    EXPECT_EQ(e.str(DRY::LEGEND), "Budget");
    EXPECT_EQ(e.num(DRY::WARNING), minutes(10));
    EXPECT_EQ(e.num(DRY::ALARM), 1);
    EXPECT_EQ(e.str(DRY::MEMORANDUM), "Agenda\r\nFigures");  // the General box, with the system's line ends

    // The new alarm is found through the entry's number, 2.
    const std::optional<Record> a = alarmOf(2);
    ASSERT_TRUE(a);
    // Alarm numbers 1, 2 and 4 were taken, so the new alarm fills 3.
    EXPECT_EQ(a->num(ALA::NBR), 3);
    EXPECT_EQ(a->num(ALA::DATE), kToday);
    EXPECT_EQ(a->num(ALA::TIME), at(10, 12));
    EXPECT_EQ(a->num(ALA::WARNING), minutes(10));
    EXPECT_EQ(a->str(ALA::MESSAGE), "M");
    EXPECT_EQ(a->str(ALA::DOW), "N");
    EXPECT_EQ(a->str(ALA::ACTION), "Budget");
    EXPECT_EQ(a->str(ALA::SOUND), sounds + "Bell.wav");
    // LOG 1 and IMPORTANT 0 for a meeting whose alarm box is set.
    EXPECT_EQ(a->num(ALA::LOG), 1);
    EXPECT_EQ(a->num(ALA::IMPORTANT), 0);

    // The day's note line: the begin time, the legend and a line end.
    EXPECT_EQ(noteOf(kToday), "10.12 Budget\r\n");
    // The chosen sound is written to the ini's Paths section and to the globals.
    EXPECT_EQ(readIni(kit.ini(), "Paths", "Sound_Path", "?"), kit.folder("Sounds"));
    EXPECT_EQ(readIni(kit.ini(), "Paths", "Sound_File", "?"), "Bell.wav");
    EXPECT_EQ(Sound_Path, kit.folder("Sounds"));
    // The stored times become the last ones, which a later new meeting starts from.
    EXPECT_EQ(LastBeginTime, at(10, 12));
    EXPECT_EQ(LastEndDate, kToday);
    EXPECT_EQ(AlarmsChanged, 1);
    // GCatNum holds the stored entry's number.
    EXPECT_EQ(GCatNum, 2u);
}

// The General memo holds what its field stores: a paste beyond it is refused
// whole with the sizes, and one that fits is stored as pasted, not cut.
TEST_F(DiaryFrTest, TheGeneralMemoRefusesAPasteLongerThanItsFieldAndStoresOneThatFits)
{
    GCategory = 2;
    DiaryBeginDate = kToday;
    open(InsertRecord);
    type("Legend", "Seeds");
    QWidget* memo = kit.control("DiaryFr", "GenMemo").widget();
    memo->setFocus();
    // 3000 characters, more than the 2048 that the field holds.
    QApplication::clipboard()->setText(QString(3000, u'x'));
    kit.key("DiaryFr", (Qt::CTRL | Qt::Key_V).toCombined());
    // The refused paste leaves the memo empty; nothing is cut to fit.
    EXPECT_EQ(text("GenMemo"), "");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].caption, "Paste Too Long");
    EXPECT_EQ(kit.boxes()[0].text, "The text to paste has 3000 characters; this field holds 2048.\nNothing was pasted.");
    kit.clearBoxes();

    // 2045 + 2 + 1 comes to exactly 2048.
    const QString fits = QString(2045, u'y') + "\nz";  // the line end counts as two
    QApplication::clipboard()->setText(fits);
    kit.key("DiaryFr", (Qt::CTRL | Qt::Key_V).toCombined());
    EXPECT_EQ(text("GenMemo"), fits);
    EXPECT_TRUE(kit.boxes().empty());
    press("OK");
    ASSERT_FALSE(kit.isOpen("DiaryFr"));
    const std::vector<Record> entries = allRecords(VenDry);
    ASSERT_EQ(entries.size(), 1u);
    // The stored memo has the line end as "\r\n", which is why it counts as two.
    EXPECT_EQ(entries[0].str(DRY::MEMORANDUM), QString(2045, u'y') + "\r\nz");
}

TEST_F(DiaryFrTest, AnExtraEventsAlarmNamesItsChannelAndEnd)
{
    // An extra event on channel 7 from 20:15 to 21:45 with its alarm box clear.
    addEntry(1, {4, dec(20), at(20, 15), dec(20), at(21, 45), "News", minutes(1), 0, {}, 0, "7"});
    // With no sound chosen in the form, the new alarm joins these globals with "/", giving
    // "/snd/Tone.wav".
    Sound_Path = "/snd";
    Sound_File = "Tone.wav";
    open(ChangeRecord, 1);
    press("OK");
    const std::optional<Record> a = alarmOf(1);
    ASSERT_TRUE(a);
    // The action reads "- end ChN: legend".
    EXPECT_EQ(a->str(ALA::ACTION), "- 21.45 Ch7: News");
    EXPECT_EQ(a->num(ALA::IMPORTANT), 9);  // the alarm box is clear: kept, never fired
    EXPECT_EQ(a->str(ALA::SOUND), "/snd/Tone.wav");  // a new alarm without a chosen sound
    EXPECT_EQ(noteOf(dec(20)), "");  // only meetings write note lines
}

TEST_F(DiaryFrTest, ChangingOrDeletingAMeetingKeepsItsAlarmInStep)
{
    struct Case {
        uint8_t request;
        const char* category;  // chosen before OK; nullptr keeps it
        bool alarmKept;
        const char* note;      // the day's note afterwards
    };
    // All entries share dec(15), so the note builds up across cases. The first change writes a
    // "(Changed!)" line. Changing to category 2 adds nothing. The delete appends a blank line and
    // a "(Cancelled!)" line.
    const Case cases[] = {
        {ChangeRecord, nullptr, true, "09.30 Budget (Changed!)\r\n"},
        {ChangeRecord, "2", false, "09.30 Budget (Changed!)\r\n"},  // a note has no alarm, and no line
        {DeleteRecord, nullptr, false, "09.30 Budget (Changed!)\r\n\r\n09.30 Budget (Cancelled!)\r\n"},
    };
    // Entries are numbered 1 to 3; the delete removes number 3, which leaves two rows.
    int64_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << int(c.request) << " category " << (c.category ? c.category : "-"));
        ++number;
        addEntry(number, {3, dec(15), at(9, 30), dec(15), at(10, 30), "Budget", minutes(60), 1});
        // Each entry has its own alarm, with the same number as the entry and a sound of its own.
        addAlarm(int32_t(number), int32_t(number), "/snd/Bell.wav");
        Sound_Path = "/other";  // chosen since in another form
        Sound_File = "Gong.wav";
        open(c.request, number);
        if (c.category)
            kit.choose("DiaryFr", "Category", c.category);
        press("OK");
        ASSERT_FALSE(kit.isOpen("DiaryFr"));
        const std::optional<Record> a = alarmOf(number);
        EXPECT_EQ(bool(a), c.alarmKept);
        if (a) {
            EXPECT_EQ(a->num(ALA::NBR), number);
            EXPECT_EQ(a->str(ALA::SOUND), "/snd/Bell.wav");  // no sound chosen: its own stays
            // IMPORTANT 0 because the entry's alarm box is set.
            EXPECT_EQ(a->num(ALA::IMPORTANT), 0);
        }
        EXPECT_EQ(noteOf(dec(15)), c.note);
    }
    EXPECT_EQ(allRecords(VenDry).size(), 2u);
}

TEST_F(DiaryFrTest, ARefusedStoreWritesNoLineAndNoAlarmAndTheNextOkWritesThemOnce)
{
    addEntry(1, {3, dec(15), at(9, 30), dec(15), at(10, 30), "Budget", minutes(60), 1});
    open(ChangeRecord, 1);
    {
        // Another station changes the entry meanwhile.
        Context other;
        KeyedFile& f = other.file(VenDry);
        ASSERT_TRUE(f.open());
        f.rec().set(DRY::NUMBER, 1);
        ASSERT_TRUE(f.get(DRY::NUMBER_KEY));
        f.rec().set(DRY::LEGEND, "Budget review");
        ASSERT_TRUE(f.put());
    }
    press("OK");
    // The refused put keeps the form open with a single box.
    ASSERT_TRUE(kit.isOpen("DiaryFr"));
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].caption, "Record Was Not Updated");
    // Nothing follows a refused store: no note line and no alarm.
    EXPECT_EQ(noteOf(dec(15)), "");
    EXPECT_FALSE(alarmOf(1));

    // The second OK goes through. The note carries the legend the other context stored, and only
    // one alarm exists.
    press("OK");
    ASSERT_FALSE(kit.isOpen("DiaryFr"));
    EXPECT_EQ(noteOf(dec(15)), "09.30 Budget review (Changed!)\r\n");
    EXPECT_EQ(allRecords(VenAlarm).size(), 1u);
}

TEST_F(DiaryFrTest, DailyNoteLinesFollowOneAnotherAndStopAtTheNotesSize)
{
    // The frame thread's note buffer is used directly, without the form.
    KeyedFile& notes = threadContext(kFrameThread).file(VenNote);
    ASSERT_TRUE(notes.open());
    // Two lines on the same day are separated by a blank line.
    ASSERT_TRUE(AppendDailyNoteLine(notes, dec(1), at(9, 30), "Budget"));
    ASSERT_TRUE(AppendDailyNoteLine(notes, dec(1), at(9, 30), "Budget (Changed!)"));
    EXPECT_EQ(noteOf(dec(1)), "09.30 Budget\r\n\r\n09.30 Budget (Changed!)\r\n");
    // A note already at 1024 characters. Appending to it still returns true but leaves the note
    // unchanged.
    const QString full(1024, u'n');
    addRecord(VenNote, [&](Record& r) {
        r.set(ANT::DATE, dec(2));
        r.set(ANT::NOTE, full);
    });
    ASSERT_TRUE(AppendDailyNoteLine(notes, dec(2), at(9, 30), "Lost"));
    EXPECT_EQ(noteOf(dec(2)), full);
    notes.close();
}

// ---------------------------------------------------- Send Fax, clipboard ---

TEST_F(DiaryFrTest, SendFaxNeedsCallerLegendAndMemoAndStoresTheEntryOnce)
{
    // The fax procedure completes at once and only records its call.
    stand("FaximileRp", RequestCompleted);
    addRecord(VenNam, [](Record& r) {
        r.set(NAM::RECNO, 7);
        r.set(NAM::LASTNAME, "Korhonen");
    });
    open(InsertRecord);
    // Each press checks the next thing missing and moves the focus there: first the caller, then
    // the legend, then the memo.
    press("SendFax");
    EXPECT_EQ(kit.window("DiaryFr").window().focusedControl(), "CallerRecNo");
    type("CallerRecNo", "7");
    EXPECT_EQ(text("CallerLast"), "Korhonen");
    press("SendFax");
    EXPECT_EQ(kit.window("DiaryFr").window().focusedControl(), "Legend");
    type("Legend", "Offer");
    press("SendFax");
    EXPECT_EQ(kit.window("DiaryFr").window().focusedControl(), "Memo");
    // Until all three are present, the fax procedure is not called.
    EXPECT_TRUE(runs.isEmpty());

    kit.control("DiaryFr", "Memo").setText("Prices for 2027");
    press("SendFax");
    ASSERT_EQ(runs.size(), 1);
    // The entry was stored before the fax ran, and its number is the parameter passed.
    const int64_t number = buffer().num(DRY::NUMBER);
    EXPECT_EQ(runs[0], QStringLiteral("FaximileRp(%1) request 0").arg(number));
    ASSERT_EQ(allRecords(VenDry).size(), 1u);
    EXPECT_EQ(allRecords(VenDry)[0].str(DRY::MEMORANDUM), "Prices for 2027");
    EXPECT_TRUE(kit.isOpen("DiaryFr"));

    // After switching sheets, OK updates the row SendFax stored rather than adding a second one.
    kit.choose("DiaryFr", "Sheet", "1");
    type("Legend", "Offer sent");
    press("OK");
    EXPECT_FALSE(kit.isOpen("DiaryFr"));
    EXPECT_TRUE(kit.boxes().empty());
    ASSERT_EQ(allRecords(VenDry).size(), 1u);
    EXPECT_EQ(allRecords(VenDry)[0].str(DRY::LEGEND), "Offer sent");
    EXPECT_EQ(allRecords(VenDry)[0].num(DRY::NUMBER), number);
}

TEST_F(DiaryFrTest, ClipboardTextPerCategory)
{
    // Every clipboard text ends with a line of 60 tildes and "\r\n".
    const QString tilde = QString(60, u'~') + "\r\n";
    struct Case {
        Entry entry;
        QString expected;
    };
    // One case each for a project, a note, an extra event and a phone message. The phone message's
    // caller, 7, is filled from the names record added below.
    const Case cases[] = {
        {{1, dec(14), at(10, 0), dec(15), at(12, 0), "Roadmap", 0, 0, "Scope"},
         "Project from  : Mon 14-12-2026 10.00 to Tue 15-12-2026 12.00\r\n                Roadmap\r\n"
         "Document      : \r\nMemorandum    : \r\nScope\r\n" + tilde},
        {{2, dec(14), at(8, 5), 0, 0, "Idea"}, "Note: Mon 14-12-2026 08.05\r\n      Idea\r\nDoc : \r\nMemo: \r\n\r\n" + tilde},
        {{4, dec(14), at(20, 15), dec(14), at(21, 45), "News", 0, 0, "Tape 3", 0, "7"},
         "Ch7: 20.15-21.45 News\r\nTape 3\r\n" + tilde},
        {{0, dec(14), at(9, 0), 0, 0, "Call back", 0, 0, "Soon", 7},
         "Phone Message : Mon 14-12-2026 at 09.00\r\nCall back\r\nCaller        : Aino Korhonen\r\n"
         "                Acme\r\n                555, , \r\n                \r\n                \r\n"
         "                \r\n                 \r\nCustomer      :  \r\n                \r\n"
         "                , , \r\n                \r\n                \r\n                \r\n"
         "                 \r\nDocument      : \r\nMemorandum    : \r\nSoon\r\n" + tilde},
    };
    // Name record 7, used as the phone message's caller.
    addRecord(VenNam, [](Record& r) {
        r.set(NAM::RECNO, 7);
        r.set(NAM::FIRSTNAME, "Aino");
        r.set(NAM::LASTNAME, "Korhonen");
        r.set(NAM::ORG, "Acme");
        r.set(NAM::TEL1, "555");
    });
    int64_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << int(c.entry.category));
        addEntry(++number, c.entry);
        open(ChangeRecord, number);
        // Cleared first, so text left from an earlier case cannot pass the check.
        QGuiApplication::clipboard()->clear();
        press("Clipbrd");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.expected) << QGuiApplication::clipboard()->text().toStdString();
        press("Cancel");
    }
}

// ------------------------------------------------------------ lookups ---

TEST_F(DiaryFrTest, APickedProjectBecomesLegendAndMemorandum)
{
    struct Case {
        int part, total;
        const char* legend;
    };
    // Part and total decide the legend's mark: both set gives "(2/5)", a part alone gives "#2", a
    // total alone gives "(?/5)", and neither gives no mark.
    const Case cases[] = {{2, 5, "Garden (2/5)"}, {2, 0, "Garden #2"}, {0, 5, "Garden (?/5)"}, {0, 0, "Garden"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        stand("ProjectBr", RequestCompleted, [&c](StandIn& w) {
            Record& p = w.file(VenPro).rec();
            p.clear();
            p.set(PRO::CATEGORY, 1);
            p.set(PRO::NUMBER, 12);
            p.set(PRO::NAME, "Garden");
            p.set(PRO::TRANS, "Yard");
            p.set(PRO::PART, c.part);
            p.set(PRO::TOTAL, c.total);
            p.set(PRO::MEMO, "Seeds");
        });
        GCategory = 1;
        open(InsertRecord);
        press("ProjectLookup");
        EXPECT_EQ(buffer().str(DRY::LEGEND), c.legend);
        EXPECT_EQ(buffer().num(DRY::PROJECT), 12);
        // The mark is the legend after "Garden", for example " (2/5)". The memorandum is TRANS
        // plus the mark, a line end and MEMO; the widget shows the line end as "\n".
        const QString mark = QString::fromUtf8(c.legend).mid(6);
        EXPECT_EQ(buffer().str(DRY::MEMORANDUM), "Yard" + mark + "\r\nSeeds");
        EXPECT_EQ(text("GenMemo"), "Yard" + mark + "\nSeeds");
        press("Cancel");
    }
    // Without the project list the legend stays as it was.
    clearProcedures();
    open(InsertRecord);
    type("Legend", "Mine");
    press("ProjectLookup");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "The Procedure ProjectBr has not been defined.");
    EXPECT_EQ(buffer().str(DRY::LEGEND), "Mine");
}

TEST_F(DiaryFrTest, TypedContactsAreLookedUpAndAnUnknownOneAsksTheNamesList)
{
    addRecord(VenNam, [](Record& r) {
        r.set(NAM::RECNO, 7);
        r.set(NAM::FIRSTNAME, "Aino");
        r.set(NAM::LASTNAME, "Korhonen");
        r.set(NAM::ORG, "Acme");
        r.set(NAM::CITY, "Turku");
    });
    open(InsertRecord);
    // The lower-case "acme" still finds the organisation Acme and fills the client from record 7.
    type("ClientOrg", "acme");
    EXPECT_EQ(buffer().num(DRY::CLIENT), 7);
    EXPECT_EQ(text("ClientLast"), "Korhonen");
    EXPECT_EQ(text("ClientCity"), "Turku");
    EXPECT_EQ(text("ClientOrg"), "acme");  // the typed entry stays as typed

    // No names list: the lookup is cancelled; the number stays as typed.
    type("CallerRecNo", "8");
    ASSERT_EQ(kit.boxes().size(), 1u);
    EXPECT_EQ(kit.boxes()[0].text, "The Procedure NameBr has not been defined.");
    EXPECT_EQ(buffer().num(DRY::CALLER), 8);
    EXPECT_EQ(text("CallerLast"), "");

    // From here on, the names list returns record 7.
    stand("NameBr", RequestCompleted, [](StandIn& w) {
        Record& n = w.file(VenNam).rec();
        n.clear();
        n.set(NAM::RECNO, 7);
        n.set(NAM::LASTNAME, "Korhonen");
        n.set(NAM::ORG, "Acme");
    });
    // An unknown last name runs the names list once, and the record it returns fills the caller.
    type("CallerLast", "Nobody");
    EXPECT_EQ(runs.size(), 1) << runs.join(";").toStdString();
    EXPECT_EQ(buffer().num(DRY::CALLER), 7);
    EXPECT_EQ(text("CallerLast"), "Korhonen");
    EXPECT_EQ(text("CallerOrg"), "Acme");
}

// ---------------------------------------------------------- documents ---

TEST_F(DiaryFrTest, DocumentsTabListsTheEntrysDocumentsAndRunsTheDocumentForm)
{
    addEntry(3, {2, dec(14), at(8, 0), 0, 0, "Plan"});
    // Two documents belong to entry 3, one of them without a path; the third belongs to entry 4
    // and is not listed.
    for (const auto& [catnum, name, path] : {std::tuple{3, "plan.txt", "/docs/"}, std::tuple{4, "other.txt", "/docs/"},
                                            std::tuple{3, "nopath.txt", ""}})
        addRecord(VenDoc, [&](Record& r) {
            // The counter is static and shared by every call of this one lambda, so the documents
            // are numbered 1, 2 and 3 here.
            static int docnum = 0;
            r.set(DOC::DOCNUM, ++docnum);
            r.set(DOC::CATID, "D");
            r.set(DOC::CATNUM, catnum);
            r.set(DOC::DOCNAME, name);
            r.set(DOC::DOCPATH, path);
        });
    stand("UpdateVenDoc", RequestCompleted);
    open(ChangeRecord, 3);
    // Sheet 3 is the Documents tab.
    kit.choose("DiaryFr", "Sheet", "3");
    ASSERT_EQ(kit.rows("DiaryFr", "DocList"), 2);
    EXPECT_EQ(kit.cell("DiaryFr", 0, 0, "DocList"), "plan.txt");
    EXPECT_EQ(kit.cell("DiaryFr", 1, 0, "DocList"), "nopath.txt");
    // DocOpen is shown for plan.txt, which has a path, and hidden once nopath.txt is highlighted.
    EXPECT_TRUE(shown("DocOpen"));
    kit.highlight("DiaryFr", 1, "DocList");
    EXPECT_FALSE(shown("DocOpen"));

    // DocInsert runs the document form with an empty parameter. The globals are set for it first:
    // the entry's category id and number, its legend as the description, and an empty path.
    press("DocInsert");
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0], "UpdateVenDoc() request 1");
    EXPECT_EQ(GCatId, "D");
    EXPECT_EQ(GCatNum, 3u);
    EXPECT_EQ(GDocDescription, "Plan");
    EXPECT_EQ(GDocPath, "");
}

} // namespace
} // namespace ven::test
