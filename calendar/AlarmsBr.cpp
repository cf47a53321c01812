// The alarm list: the alarms in date and time order with their repeat rule
// abbreviated, the alarm form for Insert, Copy, Change and Delete, and
// "Next Alarm".
#include "calendar/AlarmsBr.h"

#include "calendar/UpdateVenAlarm.h"
#include "core/AlarmScan.h"
#include "core/DateHelpers.h"
#include "data/Dictionary.h"
#include "platform/BrowseList.h"
#include "platform/Picture.h"

namespace ven {
namespace {

// Builds the alarm browse window from a fixed layout: one sheet with one tab holding the list, and
// a row of buttons under it. The list is a BrowseList over the alarm file, ordered by the alarm
// key starting from the date. Its columns either show a field through a picture or compute text
// from the record. While the window is open, a timer compares the alarm file's stamp on each tick
// and refreshes the list when the stamp differs. The Next Alarm button and the closing of the
// window both raise the AlarmsChanged counter.
const WindowDef kAlarmsBrDef{
    .title = "Alarms Browse ",
    .w = 358,
    .h = 220,
    .icon = "AlarmClock.ico",
    .controls = {
        {.name = "Sheet", .kind = Kind::Sheet, .x = 4, .y = 4, .w = 350, .h = 192},
        {.name = "AlarmsTab", .kind = Kind::Tab, .text = "Alarms", .parent = "Sheet"},
        {.name = "List", .kind = Kind::List, .x = 8, .y = 20, .w = 342, .h = 172, .font = {.family = "Tahoma", .points = 8, .bold = true}},
        {.name = "Select", .kind = Kind::Button, .text = "&Select", .x = 4, .y = 201, .w = 34, .h = 14, .flags = Hidden},
        {.name = "Copy", .kind = Kind::Button, .text = "Copy", .x = 4, .y = 201, .w = 34, .h = 14},
        {.name = "Insert", .kind = Kind::Button, .text = "&Insert", .x = 42, .y = 201, .w = 34, .h = 14},
        {.name = "Change", .kind = Kind::Button, .text = "&Change", .x = 80, .y = 201, .w = 34, .h = 14, .flags = Default},
        {.name = "Delete", .kind = Kind::Button, .text = "&Delete", .x = 118, .y = 201, .w = 34, .h = 14},
        {.name = "NextAlarm", .kind = Kind::Button, .text = "Next Alarm", .x = 170, .y = 201, .w = 60, .h = 14, .icon = "AlarmClock.ico"},
        {.name = "Close", .kind = Kind::Button, .text = "Close", .x = 278, .y = 201, .w = 36, .h = 14, .closes = RequestCancelled},
        {.name = "Help", .kind = Kind::Button, .text = "Help", .x = 318, .y = 201, .w = 36, .h = 14, .flags = HelpButton},
    }};

// Pairs a stored repeat code with the text shown in the Rep column; RepeatAbbreviation searches
// this table in order.
struct Repeat {
    const char* code;
    const char* shown;
};
const Repeat kRepeats[] = {{"0", "Dly"}, {"1", "Sun"}, {"2", "Mon"}, {"3", "Tue"}, {"4", "Wed"}, {"5", "Thu"},
                           {"6", "Fri"}, {"7", "Sat"}, {"8", "M-F"}, {"9", "S-S"}};

// A sound of exactly VIEW after trimming is shown as it stands. Any other sound, empty included,
// is passed through SplitPath with PathName and 1.
QString fileColumn(const Record& r)
{
    const QString sound = r.str(ALA::SOUND).trimmed();
    return sound == u"VIEW" ? sound : SplitPath(PathName, 1, sound);
}

// Maps the importance number to one letter: 1 gives I, 9 gives D, and every other value, zero
// included, gives N.
QString importance(const Record& r)
{
    const int64_t i = r.num(ALA::IMPORTANT);
    return i == 1 ? QStringLiteral("I") : i == 9 ? QStringLiteral("D") : QStringLiteral("N");
}

std::vector<BrowseColumn> columns()
{
    using C = BrowseColumn;
    // Da and te both come from the date: the first two letters of the weekday name, and the first
    // five characters of the date formatted with D06. The L column shows Y for any nonzero log
    // value.
    return {
        C::computed("Da", 18, "s2", [](const Record& r) { return WeekdayName(int32_t(r.num(ALA::DATE))).left(2); }),
        C::computed("te", 28, "s5", [](const Record& r) { return formatDate(int32_t(r.num(ALA::DATE)), u"D06.").left(5); }),
        C::ofField(ALA::TIME, "Time", 24, "T01.B"),
        C::ofField(ALA::WARNING, "Wrn", 24, "T1.B"),
        C::ofField(ALA::MESSAGE, "M", 8, "s1"),
        C::computed("Rep", 16, "s3", [](const Record& r) { return RepeatAbbreviation(r.str(ALA::DOW)); }),
        C::ofField(ALA::ACTION, "Message or Parameters", 120, "s128"),
        C::computed("I", 8, "s1", importance),
        C::computed("L", 8, "s1", [](const Record& r) { return r.num(ALA::LOG) ? QStringLiteral("Y") : QStringLiteral("N"); }),
        C::computed("File", 60, "s128", fileColumn),
        C::ofField(ALA::NBR, "Nbr", 24, "n_06B"),
        C::ofField(ALA::DRYNUM, "Diary", 28, "n_07B"),
    };
}

class AlarmsBr : public WindowController {
public:
    AlarmsBr() : WindowController(QStringLiteral("AlarmsBr"), kAlarmsBrDef) {}

protected:
    bool setUp() override
    {
        // The list is built here and then moved into addPart, so the window owns it; list_ keeps
        // only a raw pointer for the timer's refresh.
        auto list = std::make_unique<BrowseList>(*this, VenAlarm, columns());
        list->addOrder(ALA::ALARM_KEY, ALA::DATE);
        list->setDateLocator(ALA::DATE, QStringLiteral("D06-B"));  // read as the alarm form's date
        list->setSheet(QStringLiteral("Sheet"));
        list->setForm([] { return makeUpdateVenAlarm({}); });
        list->addPopupItem(QStringLiteral("C&opy"), QStringLiteral("Copy"));
        list_ = list.get();
        addPart(std::move(list));
        // The list follows the file: the frame's scan, the alarm windows
        // and another copy on the folder change it while it is open.
        stamp_ = AlarmFileStamp();
        // The first stamp is taken just above, so the first refresh happens only if the file
        // changed after setUp.
        setTimer(kWatch);
        return true;
    }

    void windowEvent(Event e) override
    {
        WindowController::windowEvent(e);
        // Only timer ticks matter here, and none while waiting() is true, so the list is never
        // refreshed under a pending wait.
        if (e != Event::Timer || waiting())
            return;
        const QString stamp = AlarmFileStamp();
        // A refresh happens only when the stamp text differs; the new stamp is stored first, so
        // one change causes one refresh.
        if (stamp != stamp_) {
            stamp_ = stamp;
            list_->refresh();
        }
    }

    void accepted(const QString& control) override
    {
        // Next Alarm neither closes the window nor touches the list. It bumps AlarmsChanged and
        // returns without passing the button on to the base class.
        if (control == u"NextAlarm") {
            ++AlarmsChanged;
            return;
        }
        WindowController::accepted(control);
    }

    // Closing the window bumps AlarmsChanged once more, as the Next Alarm button does.
    void tearDown() override { ++AlarmsChanged; }

private:
    static constexpr int kWatch = 100;  // hundredths: the file is looked at every second
    BrowseList* list_ = nullptr;
    QString stamp_;
};

} // namespace

// The code is trimmed before lookup. A code matching none of the ten entries, empty included,
// reads No; for example " 8 " gives M-F and "X" gives No.
QString RepeatAbbreviation(const QString& code)
{
    const QString c = code.trimmed();
    for (const Repeat& r : kRepeats)
        if (c == QLatin1String(r.code))
            return QString::fromLatin1(r.shown);
    return QStringLiteral("No");
}

// The procedure name is ignored; each call makes a new browse window.
std::unique_ptr<WindowController> makeAlarmsBr(const QString&)
{
    return std::make_unique<AlarmsBr>();
}

} // namespace ven
