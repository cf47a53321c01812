// The diary report family: parameters, filter and order, the page header
// and footer, the day groups and the per-entry values.
#include "calendar/DiaryReport.h"

#include "core/DateHelpers.h"
#include "core/Globals.h"
#include "data/Dictionary.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Picture.h"

namespace ven {
namespace {

// The printable area is in thousandths of an inch. Its 7104 width is the width every band item
// spans.
const QRectF kArea(800, 1300, 7104, 9896);
constexpr double kRule = 10, kThinRule = 5;

// Builds the page header from the spec. It holds the title, a rule, the DayLine value, the page
// number, the date, the time and the user. Only with programDays does the page number use 12-point
// bold.
BandDef pageHeader(const DiaryReportSpec& s)
{
    const FontDef pageFont = s.programDays ? FontDef{.points = 12, .bold = true} : FontDef{};
    return {.height = 950, .items = {
        {.x = 0, .y = 0, .w = 7104, .h = 330, .text = s.title, .font = {.points = 16, .bold = true}},
        {.kind = ReportItem::Line, .x = 0, .y = 340, .w = 7104, .h = 0, .thickness = kRule},
        {.x = 0, .y = 370, .w = 5000, .h = 300, .use = "DayLine", .font = {.points = 14, .bold = true}},
        {.kind = ReportItem::PageNumber, .x = 5200, .y = 390, .w = 1904, .h = 260, .text = "Page ", .font = pageFont,
         .align = Qt::AlignRight | Qt::AlignTop},
        {.x = 0, .y = 690, .w = 4000, .h = 180, .use = "DateLine", .font = {.points = 8}},
        {.x = 4100, .y = 690, .w = 900, .h = 180, .use = "Time", .font = {.points = 8}},
        {.x = 5100, .y = 690, .w = 2004, .h = 180, .use = "User", .font = {.points = 8},
         .align = Qt::AlignRight | Qt::AlignTop},
        {.kind = ReportItem::Line, .x = 0, .y = 890, .w = 7104, .h = 0, .thickness = kRule},
    }};
}

const BandDef kPageFooter{.height = 100, .items = {{.kind = ReportItem::Line, .x = 0, .y = 50, .w = 7104, .h = 0}}};
const BandDef kDayFooter{.height = 80, .items = {
    {.kind = ReportItem::Line, .x = 0, .y = 40, .w = 7104, .h = 0, .thickness = kThinRule}}};
const BandDef kProgramDayFooter{.height = 240, .items = {
    {.x = 0, .y = 20, .w = 4000, .h = 160, .use = "DayLine", .font = {.points = 8, .bold = true}},
    {.kind = ReportItem::Line, .x = 0, .y = 200, .w = 7104, .h = 0, .thickness = kThinRule}}};

// The day line above the first entry of a day that begins inside a page.
constexpr double kDayLineHeight = 300;
const ReportItem kDayLine{.x = 0, .y = 40, .w = 5000, .h = 220, .use = "DayLine", .font = {.points = 11, .bold = true}};

// The detail band under a day line, kept together on one page.
BandDef underDayLine(const BandDef& detail)
{
    BandDef band{.height = detail.height + kDayLineHeight, .width = detail.width, .items = {kDayLine}};
    for (ReportItem it : detail.items) {
        it.y += kDayLineHeight;
        band.items.push_back(it);
    }
    return band;
}

class DiaryReport : public Report {
public:
    DiaryReport(const DiaryReportSpec& spec, const QString& parameters)
        : Report(QString::fromUtf8(spec.procedure), VenDry, kThousandthsOfAnInch, kArea)
        , spec_(spec)
        , parameters_(parameters)
    {
        // The group has no header, only a footer. That footer is a thin rule for ordinary days;
        // for programme days it also repeats the day line.
        pages().setPageHeader(pageHeader(spec));
        pages().setPageFooter(kPageFooter);
        pages().setGroup(BandDef{}, spec.programDays ? kProgramDayFooter : kDayFooter);
        // dayDetail_ is built only when day lines are wanted, because only then is it printed.
        if (spec.dayLines)
            dayDetail_ = underDayLine(*spec.detail);
    }

protected:
    bool setUp() override
    {
        // The period is repaired against today before anything uses it for the key range or the
        // filter.
        period_ = reportPeriod(parameters_, clock().today());
        // The first parameter picks the order. Any value other than 1 to 4 gives key -1.
        const int key = reportOrderKey(splitParameters(parameters_, 1)[0]);
        setKey(key);
        // The chronological order reads only the window's days by its key.
        if (key == DRY::CHRONOKEY)
            setRange(DRY::BDATE, int64_t(period_.LBDate), int64_t(period_.LEDate));
        // The filter captures a copy of the period, so it does not depend on this object's later
        // state.
        setFilter([p = period_](const Record& r) { return p.lists(r); });
        // Setting the window's first day before any record is read lets the first page header name
        // a day.
        setDay(period_.LBDate);
        setValue("DateLine", DateLine);
        setValue("Time", formatTime(clock().time(), u"T04B"));
        setValue("User", CurrentUser);
        return Report::setUp();
    }

    bool takeRecord(Record& r) override
    {
        // A programme before 06:00 on the window's first day is that day's:
        // the report covers no day before its window.
        const int32_t day = std::max(reportDayOf(r, spec_.programDays), period_.LBDate);
        const bool newDay = day != day_;
        if (newDay) {
            pages().endGroup();  // the ending day's footer shows its own day line
            ++counter_;
            setDay(day);
        }
        // The values hook runs before printing, so the band reads this entry's values. It gets
        // own_ so that its lookups do not use the report's diary file.
        if (spec_.values)
            spec_.values(*this, r, own_);
        // The group key changes with every new day and stays the same for all entries of one day.
        pages().group(qint64(counter_));
        // The page header names the day a page begins with; a day that
        // begins below what a page already holds is named above its first
        // entry.
        if (newDay && spec_.dayLines)
            pages().print(dayDetail_, *spec_.detail);
        else
            pages().print(*spec_.detail);
        return true;
    }

private:
    void setDay(int32_t day)
    {
        day_ = day;
        setValue("DayLine", reportDayLine(day));
    }

    // Only a reference is held, so the spec must outlive the report. The file-scope kSpec
    // constants do.
    const DiaryReportSpec& spec_;
    QString parameters_;
    DiaryPeriod period_;
    int32_t day_ = 0;
    uint8_t counter_ = 0;
    BandDef dayDetail_;
    Context own_;
};

} // namespace

DiaryPeriod reportPeriod(const QString& parameters, int32_t today)
{
    // Parameter 0 is the order, which setUp reads separately. Parameter 1 is the category, clamped
    // to 0..255. Parameters 2 to 5 are the begin date, begin time, end date and end time.
    const std::vector<int64_t> v = splitParameters(parameters, 6);
    DiaryPeriod p{uint8_t(std::clamp<int64_t>(v[1], 0, 255)), int32_t(v[2]), int32_t(v[3]), int32_t(v[4]), int32_t(v[5])};
    p.repair(today, kProgramDayBegins, kProgramDayEnds);
    return p;
}

int reportOrderKey(int64_t order)
{
    // The codes are 1 chronological, 2 alphabetical, 3 by caller and 4 by client.
    switch (order) {
    case 1: return DRY::CHRONOKEY;
    case 2: return DRY::ALPHAKEY;
    case 3: return DRY::CALLER_KEY;
    case 4: return DRY::CLIENT_KEY;
    default: return -1;
    }
}

int32_t reportDayOf(const Record& entry, bool programDays)
{
    const int32_t date = int32_t(entry.num(DRY::BDATE));
    // With programDays, an entry starting before kProgramDayBegins belongs to the previous date.
    // Without it, the entry's begin date is returned unchanged.
    return programDays && entry.num(DRY::BTIME) < kProgramDayBegins ? date - 1 : date;
}

// Times are in hundredths of a second, 6000 to a minute. A missing end date or time gives no text.
QString durationText(const Record& e)
{
    const int64_t edate = e.num(DRY::EDATE), etime = e.num(DRY::ETIME);
    if (edate <= 0 || etime <= 0)
        return {};
    // A begin time of zero is taken as 1.
    const int64_t btime = std::max<int64_t>(1, e.num(DRY::BTIME));
    const int64_t hundredths = (edate - e.num(DRY::BDATE)) * kLastTime + etime - btime;
    if (hundredths <= 0)
        return {};
    // Partial minutes round up. For example, btime 360000 and etime 900000 on one date give 540000
    // hundredths, which is 90 minutes and prints " 1.30".
    const int64_t minutes = (hundredths + 5999) / 6000;
    return QStringLiteral("%1.%2").arg(minutes / 60, 2).arg(minutes % 60, 2, 10, QChar('0'));
}

QString reportDayLine(int32_t day)
{
    // The weekday name and the date are cut to 30 characters.
    return (WeekdayName(day).trimmed() + ' ' + formatDate(day, u"d010-B")).left(30);
}

// The window is split into one period for each date from LBDate up to but not including LEDate.
// Only the first run keeps LBTime and only the last keeps LETime. Dates 10 to 12 give two runs,
// and an LEDate not above LBDate gives none.
std::vector<DiaryPeriod> programmeDayRuns(const DiaryPeriod& w)
{
    std::vector<DiaryPeriod> runs;
    for (int32_t d = w.LBDate; d < w.LEDate; ++d)
        runs.push_back({w.LCategory, d, d == w.LBDate ? w.LBTime : kProgramDayBegins, d + 1,
                        d + 1 == w.LEDate ? w.LETime : kProgramDayEnds});
    return runs;
}

size_t programmeRunOf(const DiaryPeriod& w, const Record& entry)
{
    // An entry's programme day is clamped into the runs, so earlier entries land in run 0 and
    // later ones in the last run.
    const int32_t day = std::clamp(reportDayOf(entry, true), w.LBDate, std::max(w.LBDate, w.LEDate - 1));
    return size_t(day - w.LBDate);
}

// A values hook that sets "Duration" and has no use for the context.
void setDurationValue(Report& report, const Record& entry, Context&)
{
    report.setValue("Duration", durationText(entry));
}

std::unique_ptr<WindowController> makeDiaryReport(const DiaryReportSpec& spec, const QString& parameters)
{
    return std::make_unique<DiaryReport>(spec, parameters);
}

} // namespace ven
