// The telephone report's band and contact lines.
#include "calendar/DiaryPhoRp.h"

#include "calendar/DiaryReport.h"
#include "data/Dictionary.h"

namespace ven {
namespace {

// The shared font of the smaller contact lines under each bold first line.
constexpr FontDef kSmall{.points = 8};

// Top to bottom: the time beside the caller's four lines, a thin rule, "Re:"
// beside the legend, the customer's four lines, the memo and a rule. Every
// line wraps, so whatever lies below it moves down and nothing overprints.
const BandDef kDetail{.height = 1760, .items = {
    {.x = 0, .y = 0, .w = 900, .h = 200, .use = "DRY:BTIME", .picture = "T01.B", .font = {.bold = true}},
    {.x = 1000, .y = 0, .w = 6104, .h = 170, .use = "Caller1", .font = {.points = 8, .bold = true}, .wrap = true},
    {.x = 1000, .y = 170, .w = 6104, .h = 150, .use = "Caller2", .font = kSmall, .wrap = true},
    {.x = 1000, .y = 320, .w = 6104, .h = 150, .use = "Caller3", .font = kSmall, .wrap = true},
    {.x = 1000, .y = 470, .w = 6104, .h = 150, .use = "Caller4", .font = kSmall, .wrap = true},
    {.kind = ReportItem::Line, .x = 0, .y = 645, .w = 7104, .h = 0, .thickness = 5},
    {.x = 0, .y = 670, .w = 900, .h = 200, .text = "Re:"},
    {.x = 1000, .y = 670, .w = 6104, .h = 200, .use = "DRY:LEGEND", .font = {.bold = true}, .wrap = true},
    {.x = 1000, .y = 890, .w = 6104, .h = 170, .use = "Client1", .font = {.points = 8, .bold = true}, .wrap = true},
    {.x = 1000, .y = 1060, .w = 6104, .h = 150, .use = "Client2", .font = kSmall, .wrap = true},
    {.x = 1000, .y = 1210, .w = 6104, .h = 150, .use = "Client3", .font = kSmall, .wrap = true},
    {.x = 1000, .y = 1360, .w = 6104, .h = 150, .use = "Client4", .font = kSmall, .wrap = true},
    {.x = 0, .y = 1530, .w = 7104, .h = 170, .use = "DRY:MEMORANDUM", .font = {.points = 9}, .wrap = true},
    {.kind = ReportItem::Line, .x = 0, .y = 1730, .w = 7104, .h = 0},
}};

// The names record of a number in its own instance (blank when missing).
Record nameRecord(Context& ctx, int64_t recno)
{
    // The context's file buffer is cleared before anything else. A zero number, or a file that
    // cannot be opened, therefore yields a blank record rather than whatever was read last.
    KeyedFile& f = ctx.file(VenNam);
    f.rec().clear();
    if (recno == 0 || (!f.isOpen() && !f.open()))
        return f.rec();
    // The wanted number goes into the buffer's RECNO field and is looked up by RECNOKEY. On a miss
    // the buffer is cleared again, so no part of the key field reaches the report.
    f.rec().set(NAM::RECNO, recno);
    if (!f.get(NAM::RECNOKEY))
        f.rec().clear();
    return f.rec();
}

// `text` joined to `line` after `separator` when the line already holds something.
void append(QString& line, const QString& separator, const QString& text)
{
    // An empty text leaves the line as it was. For example, line "Acme", separator ":  " and text
    // "Smith" give "Acme:  Smith", while an empty line with the same text gives just "Smith".
    if (text.isEmpty())
        return;
    line += (line.isEmpty() ? QString() : separator) + text;
}

// The names numbered in the entry's CALLER and CLIENT fields are read through `names`, the
// report's own context. They fill the values Caller1 to Caller4 and Client1 to Client4, which the
// detail band's items use. A number of zero gives four empty lines.
void contactValues(Report& rp, const Record& entry, Context& names)
{
    const std::pair<const char*, uint16_t> blocks[] = {{"Caller", DRY::CALLER}, {"Client", DRY::CLIENT}};
    for (const auto& [prefix, field] : blocks) {
        const QStringList lines = contactLines(nameRecord(names, entry.num(field)));
        // Indexing up to 3 relies on contactLines always returning four lines.
        for (int i = 0; i < 4; ++i)
            rp.setValue(QString::fromUtf8(prefix) + QString::number(i + 1), lines[i]);
    }
}

const DiaryReportSpec kSpec{.procedure = "DiaryPhoRp", .title = "T e l e p h o n e/F a x   R e p o r t",
                            .detail = &kDetail, .dayLines = true, .values = contactValues};

} // namespace

// Four lines come back in a fixed order: name, phone, address and mail. Any of them may be empty.
// Each field is trimmed before use, so blank fields count as missing.
QStringList contactLines(const Record& n)
{
    auto f = [&n](uint16_t field) { return n.str(field).trimmed(); };
    // The name joins organisation, last name and first name, skipping any that are empty. An empty
    // ORG with "Smith" and "Ann" gives "Smith,  Ann".
    QString name = f(NAM::ORG);
    append(name, QStringLiteral(":  "), f(NAM::LASTNAME));
    append(name, QStringLiteral(",  "), f(NAM::FIRSTNAME));
    QString phone;
    if (!f(NAM::TEL1).isEmpty())
        phone = "Telephone: " + f(NAM::TEL1);
    // When TEL1 is empty, the phone line starts directly with "Cellular:" or "Fax:", with no
    // leading space.
    if (!f(NAM::TEL2).isEmpty())
        append(phone, QStringLiteral(" "), "Cellular:  " + f(NAM::TEL2));
    if (!f(NAM::FAX).isEmpty())
        append(phone, QStringLiteral(" "), "Fax:  " + f(NAM::FAX));
    // The trim removes only the outer separators. A street and city with no zip code keep four
    // spaces between them, and an address of spaces alone stays empty with no "Address:" label.
    QString address = (f(NAM::STREET) + "  " + f(NAM::ZIPCODE) + "  " + f(NAM::CITY)).trimmed();
    if (!address.isEmpty())
        address = "Address: " + address;
    QString mail;
    if (!f(NAM::EMAIL).isEmpty())
        mail = "E-Mail: " + f(NAM::EMAIL);
    if (!f(NAM::URL).isEmpty())
        append(mail, QStringLiteral(" "), "HomePage: " + f(NAM::URL));
    return {name, phone, address, mail};
}

std::unique_ptr<WindowController> makeDiaryPhoRp(const QString& parameters)
{
    return makeDiaryReport(kSpec, parameters);
}

} // namespace ven
