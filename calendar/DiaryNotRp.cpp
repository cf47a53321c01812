// The notes report.
#include "calendar/DiaryNotRp.h"

#include "calendar/DiaryReport.h"

namespace ven {
namespace {

// Each entry prints its start time in bold at the left. Beside it go the bold legend, the document
// in 8 points and the memorandum. All three wrap in the 6304-wide column.
const BandDef kDetail{.height = 600, .items = {
    {.x = 0, .y = 0, .w = 700, .h = 200, .use = "DRY:BTIME", .picture = "T01.B", .font = {.bold = true}},
    {.x = 800, .y = 0, .w = 6304, .h = 200, .use = "DRY:LEGEND", .font = {.bold = true}, .wrap = true},
    {.x = 800, .y = 220, .w = 6304, .h = 150, .use = "DRY:DOCUMENT", .font = {.points = 8}, .wrap = true},
    {.x = 800, .y = 390, .w = 6304, .h = 170, .use = "DRY:MEMORANDUM", .wrap = true},
}};

// dayLines makes the shared report print a day line above the first entry of a day. No values hook
// is set, so the band shows only the entry's own fields.
const DiaryReportSpec kSpec{.procedure = "DiaryNotRp", .title = "N o t e s", .detail = &kDetail, .dayLines = true};

} // namespace

std::unique_ptr<WindowController> makeDiaryNotRp(const QString& parameters)
{
    return makeDiaryReport(kSpec, parameters);
}

} // namespace ven
