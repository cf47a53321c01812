// The special-day form: a new day's values, the date kept valid, the name
// taken from the date, and the limits shown by kind.
#include "calendar/SpecialDaysFr.h"

#include "calendar/CalendarWnd.h"
#include "platform/DateField.h"
#include "calendar/SpecialDayRules.h"
#include "data/Dictionary.h"
#include "platform/Clock.h"
#include "platform/Picture.h"
#include "platform/RecordForm.h"

namespace ven {
namespace {

// The Date spin box is limited to its low and high values. Before and After accept 0 to 999999,
// and their tips say that zero means no limit. The Show radios store "2", "1" and "3" in DAY:SHOW,
// and applyLayout compares that field with ShowFrom, ShowTo and ShowBoth.
const WindowDef kSpecialDaysFrDef{
    .title = "Update Special Days",
    .w = 173,
    .h = 102,
    .icon = "calender.ico",
    .mdi = true,
    .controls = {
        {.name = "Sheet", .kind = Kind::Sheet, .x = 4, .y = 4, .w = 165, .h = 76},
        {.name = "General", .kind = Kind::Tab, .text = "General", .parent = "Sheet"},
        {.name = "DatePrompt", .kind = Kind::Prompt, .text = "Date:", .x = 10, .y = 23, .w = 24, .h = 10, .parent = "General"},
        {.name = "Date", .kind = Kind::Spin, .x = 36, .y = 21, .w = 60, .h = 13, .parent = "General", .picture = "D06-B",
         .use = "DAY:DATE", .low = 36163, .high = 109211},
        {.name = "NamePrompt", .kind = Kind::Prompt, .text = "Name:", .x = 10, .y = 39, .w = 24, .h = 10, .parent = "General"},
        {.name = "Name", .kind = Kind::Entry, .x = 36, .y = 37, .w = 60, .h = 12, .parent = "General", .picture = "s12",
         .tip = "Day Name", .use = "DAY:NAME"},
        {.name = "Show", .kind = Kind::Option, .text = "From, to or both", .x = 102, .y = 18, .w = 62, .h = 44,
         .parent = "General", .use = "DAY:SHOW"},
        {.name = "ShowFrom", .kind = Kind::Radio, .text = "From", .x = 108, .y = 28, .w = 50, .h = 10, .parent = "Show", .use = "2"},
        {.name = "ShowTo", .kind = Kind::Radio, .text = "To", .x = 108, .y = 38, .w = 50, .h = 10, .parent = "Show", .use = "1"},
        {.name = "ShowBoth", .kind = Kind::Radio, .text = "Both", .x = 108, .y = 48, .w = 50, .h = 10, .parent = "Show", .use = "3"},
        {.name = "BeforePrompt", .kind = Kind::Prompt, .text = "Before:", .x = 10, .y = 57, .w = 26, .h = 10, .parent = "General"},
        {.name = "Before", .kind = Kind::Spin, .x = 36, .y = 55, .w = 30, .h = 13, .parent = "General", .picture = "n7",
         .tip = "Days to Display Before the Day.\nZero = Unimited.", .use = "DAY:DAYSB", .low = 0, .high = 999999},
        {.name = "AfterPrompt", .kind = Kind::Prompt, .text = "After:", .x = 102, .y = 67, .w = 22, .h = 10, .parent = "General"},
        {.name = "After", .kind = Kind::Spin, .x = 126, .y = 65, .w = 30, .h = 13, .parent = "General", .picture = "n7",
         .tip = "Days to Display after the Day.\nZero = unlimited.", .use = "DAY:DAYSA", .low = 0, .high = 999999},
        {.name = "OK", .kind = Kind::Button, .text = "OK", .x = 41, .y = 84, .w = 40, .h = 14, .flags = Default},
        {.name = "Cancel", .kind = Kind::Button, .text = "Cancel", .x = 85, .y = 84, .w = 40, .h = 14,
         .closes = RequestCancelled},
        {.name = "Help", .kind = Kind::Button, .text = "Help", .x = 129, .y = 84, .w = 40, .h = 14, .flags = HelpButton},
    }};

class SpecialDaysFr : public RecordForm {
public:
    SpecialDaysFr() : RecordForm(QStringLiteral("SpecialDaysFr"), kSpecialDaysFrDef, VenDays)
    {
        DELETEACTION = 4;  // a delete goes at once, without a window or a question
        FIRSTFIELD = QStringLiteral("Date");
        helpTopic = QStringLiteral("UpdateVenDays");
    }

protected:
    bool setUp() override
    {
        // The title is set before the base setUp runs. A request that is neither insert nor change
        // keeps the title from the window definition.
        if (REQUEST == InsertRecord)
            window().setTitle(QStringLiteral("Adding a Special Day"));
        else if (REQUEST == ChangeRecord)
            window().setTitle(QStringLiteral("Changing a Special Day"));
        // If the base setUp fails, setup stops before the date picker is attached, and the failure
        // is passed on.
        if (!RecordForm::setUp())
            return false;
        DateField::attach(*this, QStringLiteral("Date"), QStringLiteral("Select Special Date"));
        return true;
    }

    // A copied record keeps every copied value. A new day starts on the date selected in the
    // calendar, shown "from" the day, with both limits at zero, which the tips describe as
    // unlimited.
    void primeFields(bool copy) override
    {
        if (copy)
            return;
        Record& r = primary().rec();
        r.set(DAY::DATE, int64_t(SelectedDate));
        r.set(DAY::SHOW, int(ShowFrom));
        r.set(DAY::DAYSB, 0);
        r.set(DAY::DAYSA, 0);
    }

    void windowEvent(Event e) override
    {
        // The base class handles the event first. On open, a blank date is replaced by today
        // before the layout reads DAY:SHOW.
        RecordForm::windowEvent(e);
        if (e == Event::OpenWindow) {
            keepDate();
            applyLayout();
        } else if (e == Event::GainFocus || e == Event::Restore || e == Event::Maximized) {
            // The layout is applied again whenever the window gains focus, is restored or is
            // maximised.
            applyLayout();
        }
    }

    void fieldEvent(const QString& c, FieldEvent e) override
    {
        RecordForm::fieldEvent(c, e);
        // Accepted and NewSelection are left out here because the accepted and newSelection
        // overrides already call keepDate for the Date control. Every other event on Date, such as
        // Selected, repairs a blank date.
        if (c == QLatin1String("Date") && e != FieldEvent::Accepted && e != FieldEvent::NewSelection)
            keepDate();
    }

    void newSelection(const QString& c) override
    {
        // The base handler runs first, and then a blank date is replaced by today.
        RecordForm::newSelection(c);
        if (c == QLatin1String("Date"))
            keepDate();
    }

    void accepted(const QString& c) override
    {
        // Date is handled entirely here and never reaches RecordForm::accepted. After the date is
        // made valid, a blank name is filled with the date itself, formatted with the Date
        // control's own picture "D06-B". Only the Name control is redrawn, and a name already
        // typed is kept.
        if (c == QLatin1String("Date")) {
            keepDate();
            Record& r = primary().rec();
            if (r.str(DAY::NAME).trimmed().isEmpty()) {
                r.set(DAY::NAME, formatDate(int32_t(r.num(DAY::DATE)), u"D06-B"));
                window().display(QStringLiteral("Name"));
            }
            return;
        }
        // Show also bypasses the base handler.
        if (c == QLatin1String("Show"))
            return applyLayout();  // the limits follow the kind at once
        RecordForm::accepted(c);
    }

private:
    // A date below 5 (no date) becomes today.
    void keepDate()
    {
        Record& r = primary().rec();
        // The Date control is redrawn only when the value actually changes.
        if (r.num(DAY::DATE) < 5) {
            r.set(DAY::DATE, int64_t(clock().today()));
            window().display(QStringLiteral("Date"));
        }
    }

    // "To" shows only "Before:", "From" only "After:", "Both" both.
    void applyLayout()
    {
        // If DAY:SHOW matches none of the three constants, both limits and both prompts are
        // hidden.
        const int64_t show = primary().rec().num(DAY::SHOW);
        const bool before = show == ShowTo || show == ShowBoth, after = show == ShowFrom || show == ShowBoth;
        for (const char* c : {"Before", "BeforePrompt"})
            control(QString::fromUtf8(c)).show(before);
        for (const char* c : {"After", "AfterPrompt"})
            control(QString::fromUtf8(c)).show(after);
    }
};

} // namespace

std::unique_ptr<WindowController> makeSpecialDaysFr(const QString&)
{
    return std::make_unique<SpecialDaysFr>();
}

} // namespace ven
