// The daylight-saving form: the date kept from the past, the sign by the
// season, the checks of OK and the two marks a stored change leaves in the
// calendar.
#include "calendar/DLS_Fr.h"

#include "calendar/DailyNoteLine.h"
#include "platform/DateField.h"
#include "calendar/SpecialDayRules.h"
#include "core/DaylightSaving.h"
#include "core/Globals.h"
#include "data/Dictionary.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/ErrorReporter.h"
#include "platform/Picture.h"
#include "platform/RecordForm.h"

#include <QTimeZone>

namespace ven {
namespace {

// These are the defaults that primeFields writes into the time of the move and the amount the
// clock moves.
constexpr int32_t kThreeOClock = 1080001;
constexpr int32_t kOneHour = 360001;

// Date, Time and Change are spins tied to the DLS fields named in their use entries. The Plus and
// Minus radios write "+" or "-" into DLS:PLUSMINUS. ZoneNote starts hidden and only setUp shows
// it. Cancel closes with RequestCancelled.
const WindowDef kDLS_FrDef{
    .title = "Update Daylight-Saving Time",
    .w = 190,
    .h = 122,
    .icon = "calender.ico",
    .mdi = true,
    .controls = {
        {.name = "Sheet", .kind = Kind::Sheet, .x = 4, .y = 4, .w = 182, .h = 96},
        {.name = "DlsTab", .kind = Kind::Tab, .text = "DLS/STD Time", .parent = "Sheet"},
        {.name = "DatePrompt", .kind = Kind::Prompt, .text = "Date:", .x = 10, .y = 23, .w = 54, .h = 10, .parent = "DlsTab"},
        {.name = "Date", .kind = Kind::Spin, .x = 66, .y = 21, .w = 60, .h = 13, .parent = "DlsTab", .picture = "D06-B",
         .tip = "Date for DLS or STD Time Change\nRight Click for Calendar", .use = "DLS:DATE", .low = 3, .high = 109211},
        {.name = "TimePrompt", .kind = Kind::Prompt, .text = "Move Clock at:", .x = 10, .y = 39, .w = 54, .h = 10,
         .parent = "DlsTab"},
        {.name = "Time", .kind = Kind::Spin, .x = 66, .y = 37, .w = 40, .h = 13, .parent = "DlsTab", .picture = "T01B",
         .tip = "Time for DLS or STD Time Change", .use = "DLS:TIME", .low = 1, .high = 8640000, .step = 180000},
        {.name = "ChangePrompt", .kind = Kind::Prompt, .text = "Move Clock:", .x = 10, .y = 55, .w = 54, .h = 10,
         .parent = "DlsTab"},
        {.name = "Change", .kind = Kind::Spin, .x = 66, .y = 53, .w = 40, .h = 13, .parent = "DlsTab", .picture = "T1.",
         .tip = "Change Time with", .use = "DLS:CHANGE", .low = 1, .high = 8640000, .step = 180000},
        {.name = "PlusMinus", .kind = Kind::Option, .text = "Plus/Minus", .x = 112, .y = 34, .w = 68, .h = 34,
         .parent = "DlsTab", .tip = "Forward in Spring and Backward in Autumn or vice versa", .use = "DLS:PLUSMINUS"},
        {.name = "Plus", .kind = Kind::Radio, .text = " Plus", .x = 118, .y = 44, .w = 56, .h = 10, .parent = "PlusMinus",
         .tip = "Forward in Spring and Backward in Autumn", .use = "+"},
        {.name = "Minus", .kind = Kind::Radio, .text = " Minus", .x = 118, .y = 55, .w = 56, .h = 10, .parent = "PlusMinus",
         .tip = "Backward in Spring and Forward in Autumn", .use = "-"},
        {.name = "ZoneNote", .kind = Kind::String, .x = 10, .y = 72, .w = 170, .h = 24, .parent = "DlsTab", .flags = Hidden,
         .color = 0x800000},
        {.name = "OK", .kind = Kind::Button, .text = "OK", .x = 58, .y = 104, .w = 40, .h = 14, .flags = Default},
        {.name = "Cancel", .kind = Kind::Button, .text = "Cancel", .x = 102, .y = 104, .w = 40, .h = 14,
         .closes = RequestCancelled},
        {.name = "Help", .kind = Kind::Button, .text = "Help", .x = 146, .y = 104, .w = 40, .h = 14, .flags = HelpButton},
    }};

// These are the window titles for the three requests, handed to setTitles in the constructor.
const std::pair<uint8_t, const char*> kTitles[] = {
    {InsertRecord, "Adding  DLS"}, {ChangeRecord, "Changing  DLS"}, {DeleteRecord, "Deleting DLS"}};

// Gives the month 1 to 12 of a day number, or 0 when calendarDate cannot read it. signBySeason
// then treats 0 as the second half of the year and so gives "-".
int monthOf(int64_t date)
{
    const auto ymd = calendarDate(int32_t(date));
    return ymd ? int(unsigned(ymd->month())) : 0;
}

class DLS_Fr : public RecordForm {
public:
    DLS_Fr() : RecordForm(QStringLiteral("DLS_Fr"), kDLS_FrDef, Ven_DLS)
    {
        FIRSTFIELD = QStringLiteral("Date");
        setTitles(kTitles);
    }

protected:
    // Both files are opened before the base setUp, because markInCalendar writes to them later; if
    // either cannot open, the form cancels. After the base has the record, a past date is moved to
    // today. A new record, or a record whose date moved, gets its sign from the season.
    bool setUp() override
    {
        if (!openFilesOrCancel({&VenDays, &VenNote}))
            return false;
        if (!RecordForm::setUp())
            return false;
        DateField::attach(*this, QStringLiteral("Date"), QStringLiteral("Select Date"));
        // A change of a stored record keeps its sign unless its date moves.
        const bool moved = keepFromPast();
        if (REQUEST == InsertRecord || moved)
            signBySeason();
        // lastDate_ holds the date the sign was last based on, so that dateEvent can tell a new
        // date from a repeated event on the same date.
        lastDate_ = rec().num(DLS::DATE);
        // The note is shown only when the system time zone has daylight time of its own.
        if (QTimeZone::systemTimeZone().hasDaylightTime()) {
            control("ZoneNote").setText(QStringLiteral(
                "This computer's time zone already moves the clock\nfor daylight-saving time by itself."));
            control("ZoneNote").show();
        }
        return true;
    }

    // Both the time and the amount get their defaults; the flag is ignored.
    void primeFields(bool) override
    {
        rec().set(DLS::TIME, kThreeOClock);
        rec().set(DLS::CHANGE, kOneHour);
    }

    void fieldEvent(const QString& c, FieldEvent e) override
    {
        // The base handles every event first, and dateEvent runs only after it, for Date's
        // Selected event.
        RecordForm::fieldEvent(c, e);
        if (c == QLatin1String("Date") && e == FieldEvent::Selected)
            dateEvent();
    }

    void newSelection(const QString& c) override
    {
        RecordForm::newSelection(c);
        if (c == QLatin1String("Date"))
            dateEvent();
    }

    void accepted(const QString& c) override
    {
        // An accepted Date goes only to dateEvent, and OK goes to ok() instead of the base, so
        // storing happens only through ok's checks.
        if (c == QLatin1String("Date"))
            return dateEvent();
        if (c == OKCONTROL)
            return ok();
        RecordForm::accepted(c);
    }

private:
    // This is the primary file's record buffer, which every step below reads and writes.
    Record& rec() { return primary().rec(); }

    // A date before today becomes today; true when it moved.
    bool keepFromPast()
    {
        const int32_t today = clock().today();
        if (rec().num(DLS::DATE) >= today)
            return false;
        rec().set(DLS::DATE, int64_t(today));
        return true;
    }

    // Months 1 to 6 give "+" and months 7 to 12 give "-". For example, a date in March (3) gets
    // "+" and one in October (10) gets "-".
    void signBySeason()
    {
        const int m = monthOf(rec().num(DLS::DATE));
        rec().set(DLS::PLUSMINUS, m >= 1 && m <= 6 ? "+" : "-");
    }

    // The date events: kept from the past; a new date proposes its season's
    // sign, which the user may change afterwards. A date that does not
    // read stays as typed for the user to mend.
    void dateEvent()
    {
        // A date that does not read stops here, before keepFromPast or the sign can act on it.
        if (!window().update(QStringLiteral("Date")))
            return;
        keepFromPast();
        // The sign is proposed only when the date differs from lastDate_. Moving from a March date
        // to an October one sets "-" once. Accepting October again leaves alone a sign the user
        // has since changed by hand.
        if (rec().num(DLS::DATE) != lastDate_) {
            signBySeason();
            lastDate_ = rec().num(DLS::DATE);
        }
        window().display();
    }

    void ok()
    {
        Window& w = window();
        // All four controls are read into the record first, so the checks and the stored values
        // match what is on screen.
        for (const char* c : {"Date", "Time", "Change", "PlusMinus"})
            w.update(QString::fromUtf8(c));
        // A deletion skips the date and time checks, so a change whose moment has passed can still
        // be removed.
        const bool removing = REQUEST == DeleteRecord;
        if (!removing) {
            const QDateTime now = clock().now();
            // A date before today only returns focus to Date, with no message.
            if (rec().num(DLS::DATE) < dayNumber(now)) {
                control("Date").select();
                return;
            }
            // Today's change at a time already passed would move the clock at once.
            if (rec().num(DLS::DATE) == dayNumber(now) && rec().num(DLS::TIME) <= timeValue(now)) {
                messageBox(QStringLiteral("The time of this change has already passed today."), QStringLiteral("Error"),
                           Icon::Exclamation);
                control("Time").select();
                return;
            }
        }
        // These values are read before complete(), so the marks use them as they stood when OK was
        // pressed.
        const int32_t date = int32_t(rec().num(DLS::DATE));
        const int32_t time = int32_t(rec().num(DLS::TIME));
        const QString sign = rec().str(DLS::PLUSMINUS);
        if (!complete())
            return;  // not stored: no marks in the calendar
        // DlsChanged is set for every stored request, deletions included. DlsMissing is cleared,
        // and the calendar marked, only for inserts and changes.
        DlsChanged = 1;
        if (removing)
            return;
        DlsMissing = 0;
        markInCalendar(date, time, sign);
    }

    // The special day on the change's date and the line in its note.
    void markInCalendar(int32_t date, int32_t time, const QString& sign)
    {
        // The day record is looked up by date. Clearing it first leaves only the date and show
        // fields set as the key.
        KeyedFile& days = file(VenDays);
        Record& d = days.rec();
        d.clear();
        d.set(DAY::DATE, int64_t(date));
        d.set(DAY::SHOW, int(ShowBoth));
        const Status found = days.get(DAY::DATE_KEY);
        QString name = dlsDayName(sign);
        auto fill = [&] {
            d.set(DAY::DATE, int64_t(date));
            d.set(DAY::SHOW, int(ShowBoth));
            d.set(DAY::DAYSB, 7);
            d.set(DAY::DAYSA, 6);
            d.set(DAY::NAME, name);
        };
        Status st;
        // When no day exists on that date, a freshly cleared record is filled and added.
        if (found.code == Err::NotFound) {
            d.clear();
            fill();
            st = days.add();
        } else {
            // Any other result asks before replacing. The existing name is blank when the lookup
            // failed for a reason other than NotFound. On Yes, fill writes over the fetched
            // record, so its other fields are kept; put rewrites it, or add is used when nothing
            // was fetched. On No, an existing day keeps its name, and the note line uses that name
            // instead of this change's.
            const QString existing = found ? d.str(DAY::NAME).trimmed() : QString();
            const int answer = messageBox(formatDate(date, u"D06-B") + u' ' + existing + QStringLiteral("\nReplace?"),
                                          QStringLiteral("Replace?"), Icon::Question, QStringLiteral("&Yes|&No"), 1);
            if (answer == 1) {
                fill();
                st = found ? days.put() : days.add();
            } else if (found) {
                name = existing;
            }
        }
        // A failed write of the day is shown but does not stop the note line.
        if (!st)
            errors().show(st);
        // The note line is appended whatever the answer was, with the change's time and the name
        // chosen above.
        if (Status n = AppendDailyNoteLine(file(VenNote), date, time, name); !n)
            errors().show(n);
    }

    int64_t lastDate_ = 0;
};

} // namespace

// Only "+", after trimming, gives "DLS Time"; "-", blank or anything else gives "STD Time".
QString dlsDayName(const QString& plusMinus)
{
    return plusMinus.trimmed() == u"+" ? QStringLiteral("DLS Time") : QStringLiteral("STD Time");
}

std::unique_ptr<WindowController> makeDLS_Fr(const QString&)
{
    return std::make_unique<DLS_Fr>();
}

} // namespace ven
