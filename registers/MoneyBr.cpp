/*
 * Browses the expense and income records of VenMoney, either newest first or in account order,
 * limited to a date span and to the kinds that are ticked. From, To and the three check boxes are
 * bound to members. Update turns them into a filter text with moneyListFilter and moneyTypePart,
 * and applyFilter parses that text into a RecordFilter; while the chronological tab is chosen, the
 * filter's date bounds also become a key range. Print builds a similar text without the number
 * test and runs the report with it. The Name column reads each row's account from VenAcc through
 * its own Context and stays blank when the accounts cannot be read.
 */
#include "registers/MoneyBr.h"

#include "core/DateHelpers.h"
#include "data/Dictionary.h"
#include "platform/BrowseList.h"
#include "platform/Clock.h"
#include "platform/DateField.h"
#include "platform/ErrorReporter.h"
#include "platform/RecordFilter.h"
#include "registers/AccountsBr.h"
#include "registers/MoneyFr.h"
#include "registers/MoneyRp.h"

namespace ven {
namespace {

// Change and Delete are hidden and sit in the same places as Print and Accounts, so the button row
// shows Insert, Print, Accounts, Close and Help.
const WindowDef kMoneyBrDef{
    .title = "Browse Expenses/Income",
    .w = 361,
    .h = 188,
    .icon = "Money.ico",
    .controls = {
        {.name = "Sheet", .kind = Kind::Sheet, .x = 4, .y = 4, .w = 180, .h = 34},
        {.name = "Chrono", .kind = Kind::Tab, .text = "Chronologically", .parent = "Sheet"},
        {.name = "ByAccount", .kind = Kind::Tab, .text = "Accounts order", .parent = "Sheet"},
        {.name = "FromPrompt", .kind = Kind::Prompt, .text = "From:", .x = 10, .y = 22, .w = 20, .h = 10, .parent = "Chrono"},
        {.name = "From", .kind = Kind::Entry, .x = 32, .y = 21, .w = 52, .h = 12, .parent = "Chrono", .picture = "D06-B"},
        {.name = "ToPrompt", .kind = Kind::Prompt, .text = "To:", .x = 94, .y = 22, .w = 14, .h = 10, .parent = "Chrono"},
        {.name = "To", .kind = Kind::Entry, .x = 110, .y = 21, .w = 52, .h = 12, .parent = "Chrono", .picture = "D06-B"},
        {.name = "Expenses", .kind = Kind::Check, .text = "Expenses", .x = 192, .y = 10, .w = 52, .h = 10,
         .tip = "Display Expenses"},
        {.name = "Income", .kind = Kind::Check, .text = "Income", .x = 192, .y = 24, .w = 52, .h = 10, .tip = "Display Income"},
        {.name = "Credit", .kind = Kind::Check, .text = "Credit", .x = 248, .y = 10, .w = 50, .h = 10,
         .tip = "Display Credit Accounts"},
        {.name = "Update", .kind = Kind::Button, .text = "Update", .x = 310, .y = 14, .w = 46, .h = 14},
        {.name = "List", .kind = Kind::List, .x = 4, .y = 42, .w = 353, .h = 122},
        {.name = "Insert", .kind = Kind::Button, .text = "&Insert", .x = 4, .y = 170, .w = 40, .h = 14, .flags = Default},
        {.name = "Change", .kind = Kind::Button, .text = "&Change", .x = 48, .y = 170, .w = 40, .h = 14, .flags = Hidden},
        {.name = "Print", .kind = Kind::Button, .text = "Print", .x = 48, .y = 170, .w = 40, .h = 14},
        {.name = "Delete", .kind = Kind::Button, .text = "&Delete", .x = 92, .y = 170, .w = 40, .h = 14, .flags = Hidden},
        {.name = "Accounts", .kind = Kind::Button, .text = "Accounts", .x = 92, .y = 170, .w = 44, .h = 14,
         .tip = "Browse Accounts"},
        {.name = "Close", .kind = Kind::Button, .text = "Close", .x = 273, .y = 170, .w = 40, .h = 14,
         .closes = RequestCancelled},
        {.name = "Help", .kind = Kind::Button, .text = "Help", .x = 317, .y = 170, .w = 40, .h = 14, .flags = HelpButton},
    }};

// A From date below this counts as unset: selecting From or pressing Update replaces it with the
// day 31 before today.
constexpr int32_t kNoDate = 5;

class MoneyBr : public WindowController {
public:
    MoneyBr() : WindowController(QStringLiteral("MoneyBr"), kMoneyBrDef) { helpTopic = QStringLiteral("MoneyBr"); }

protected:
    bool setUp() override
    {
        // VenMoney is the only file the browse needs; if it cannot be opened, the browse does not
        // start.
        if (!openFile(VenMoney))
            return false;
        // The accounts give only the names of the Name column.
        accounts_ = openPartFile(VenAcc, QStringLiteral("the account names"));
        names_ = std::make_unique<Context>();
        Window& w = window();
        w.bind(QStringLiteral("From"), bindTo(from_));
        w.bind(QStringLiteral("To"), bindTo(to_));
        w.bind(QStringLiteral("Expenses"), bindTo(expenses_));
        w.bind(QStringLiteral("Income"), bindTo(income_));
        w.bind(QStringLiteral("Credit"), bindTo(credit_));
        // Each date entry gets a calendar picker with its own title.
        DateField::attach(*this, QStringLiteral("From"), QStringLiteral("Select From Date"));
        DateField::attach(*this, QStringLiteral("To"), QStringLiteral("Select End Date"));

        auto list = std::make_unique<BrowseList>(*this, VenMoney, columns());
        // The list is tied to Sheet, and applyRange reads the tab chosen on Sheet to decide
        // whether the date range applies.
        list->setSheet(QStringLiteral("Sheet"));
        list->addOrder(MON::CRONO_KEY, -1, true);  // newest first
        list->addOrder(MON::ACCOUNT_KEY, MON::TYPE);
        // A negative amount draws its row in red and any other amount, zero included, in blue. The
        // selected row keeps that text colour on a light yellow ground.
        list->setRowColours([](const Record& r) {
            const QColor text = r.real(MON::AMOUNT) < 0 ? QColor(Qt::red) : QColor(Qt::blue);
            return CellColours{text, QColor(Qt::white), text, QColor(255, 255, 128)};
        });
        list->setSelectionColours(QColor(255, 255, 128), QColor());
        list->setForm([] { return makeMoneyFr(); });
        list_ = list.get();
        addPart(std::move(list));

        // The browse opens on the week up to today: with today at 80000, From is 79993 and To is
        // 80000. The first filter has no type part, so every kind within those dates shows.
        const int32_t today = clock().today();
        from_ = today - 7;
        to_ = today;
        filter_ = moneyListFilter(from_, to_, {});
        applyFilter();
        return true;
    }

    void fieldEvent(const QString& c, FieldEvent e) override
    {
        // Acts only when To or From gets focus. A To earlier than From is reset to today, and a
        // From below kNoDate becomes today less 31. Each change is shown at once, before the base
        // handling runs.
        if (e == FieldEvent::Selected && c == u"To" && to_ < from_) {
            to_ = clock().today();
            window().display(c);
        } else if (e == FieldEvent::Selected && c == u"From" && from_ < kNoDate) {
            from_ = clock().today() - 31;
            window().display(c);
        }
        WindowController::fieldEvent(c, e);
    }

    void newSelection(const QString& c) override
    {
        // The date range applies only to the chronological order, so every tab change sets the
        // ranges again.
        if (c == u"Sheet")
            applyRange();
        WindowController::newSelection(c);
    }

    void accepted(const QString& c) override
    {
        if (c == u"Update") {
            // From and To are read from their controls first, so dates that were typed but not yet
            // accepted still count. They are then repaired as in fieldEvent: a To of 90 with a
            // From of 100 becomes today. The new filter adds the ticked kinds; with nothing
            // ticked, every kind stays in.
            window().update(QStringLiteral("From"));
            window().update(QStringLiteral("To"));
            if (from_ < kNoDate)
                from_ = clock().today() - 31;
            if (to_ < from_)
                to_ = clock().today();
            window().display();
            filter_ = moneyListFilter(from_, to_, moneyTypePart(expenses_, income_, credit_));
            applyFilter();
            list_->refresh();
        } else if (c == u"Print") {
            // The print filter leaves out the list's Number test. Trailing spaces are trimmed and
            // the text is cut to 127 characters before it goes to the report. With From 100, To
            // 107 and only Expenses ticked, it reads "(Mon:Date <= 107 and Mon:Date => 100) and
            // (Mon:Type = 'E')".
            const QString print = moneyPrintFilter(from_, to_, moneyTypePart(expenses_, income_, credit_));
            QString parameter = print;
            while (parameter.endsWith(u' '))
                parameter.chop(1);
            run(makeMoneyRp(parameter.left(127)));
        } else if (c == u"Accounts") {
            start([] { return makeAccountsBr(); });
        }
        WindowController::accepted(c);
    }

private:
    std::vector<BrowseColumn> columns()
    {
        // Returns an empty name when the accounts file failed at setUp or cannot be opened now.
        // The file is opened on the first row that needs it and stays open. Each row finds its
        // account by type and number on ACCOUNT_KEY.
        auto name = [this](const Record& r) -> QVariant {
            KeyedFile& acc = names_->file(VenAcc);
            if (!accounts_ || (!acc.isOpen() && !acc.open()))
                return QString();
            acc.rec().clear();
            acc.rec().set(ACC::TYPE, r.str(MON::TYPE));
            acc.rec().set(ACC::NUMBER, r.num(MON::NUMBER));
            return acc.get(ACC::ACCOUNT_KEY) ? acc.rec().str(ACC::NAME) : QString();
        };
        // The first column has no title and shows the first three letters of the weekday of the
        // row's date.
        return {
            BrowseColumn::computed(QString(), 22, QStringLiteral("s3"),
                                   [](const Record& r) { return QVariant(WeekdayName(int32_t(r.num(MON::DATE))).left(3)); }),
            BrowseColumn::ofField(MON::DATE, QStringLiteral("Date"), 42, QStringLiteral("D06-B")),
            BrowseColumn::ofField(MON::TIME, QStringLiteral("Time"), 26, QStringLiteral("T01.B")),
            BrowseColumn::ofField(MON::TYPE, QStringLiteral("A"), 8, QStringLiteral("s1")),
            BrowseColumn::ofField(MON::NUMBER, QStringLiteral("cc"), 12, QStringLiteral("n02B")),
            BrowseColumn::computed(QStringLiteral("Name"), 80, QStringLiteral("s30"), name),
            // A bank row of a whole entry shows it with its sign: -999,999.99.
            BrowseColumn::ofField(MON::AMOUNT, QStringLiteral("Amount"), 46, QStringLiteral("n-11.2B")),
            BrowseColumn::ofField(MON::LEGEND, QStringLiteral("Description"), 98, QStringLiteral("s30")),
        };
    }

    // The filter text becomes the list's filter; its date bounds limit the
    // chronological order's reading.
    void applyFilter()
    {
        // The filter text may refer to LFilter, BDate and EDate; the parser gets these values
        // under those names.
        const RecordFilter::Names names = {{QStringLiteral("LFilter"), filter_},
                                           {QStringLiteral("BDate"), int64_t(from_)},
                                           {QStringLiteral("EDate"), int64_t(to_)}};
        std::optional<RecordFilter> f = RecordFilter::parse(VenMoney, filter_, names);
        // A text that does not parse hides every row and drops the date bounds.
        if (!f) {
            list_->setFilter([](const Record&) { return false; });
            bounds_ = {};
        } else {
            list_->setFilter([f = *f](const Record& r) { return f.matches(r); });
            // The bounds are those the parsed filter gives for MON::DATE; applyRange turns them
            // into a key range.
            bounds_ = f->bounds(MON::DATE);
        }
        applyRange();
    }

    void applyRange()
    {
        // The ranges are cleared first, so the account order reads without any date limit. A
        // missing bound is filled with 0 below or INT32_MAX above: a low of 100 with no high gives
        // the range 100 to INT32_MAX. With neither bound, no range is set.
        list_->clearRanges();
        if (window().chosenTab(QStringLiteral("Sheet")) <= 1 && (bounds_.low || bounds_.high))
            list_->setRange(MON::DATE, Value(bounds_.low.value_or(0)), Value(bounds_.high.value_or(INT32_MAX)));
    }

    BrowseList* list_ = nullptr;
    std::unique_ptr<Context> names_;  // reads the rows' account names
    bool accounts_ = false;           // the accounts file could be opened
    // On the same scale as clock().today(), so subtracting 7 or 31 moves the date back by that
    // many days.
    int32_t from_ = 0, to_ = 0;
    // The three check boxes, nonzero when ticked; they reach moneyTypePart as bools.
    uint8_t expenses_ = 0, income_ = 0, credit_ = 0;
    QString filter_;  // LFilter
    // The date bounds of the last parsed filter, applied again on each tab change.
    RecordFilter::Bounds bounds_;
};

} // namespace

// Joins one test for each ticked kind with " or ": Expenses and Credit give "Mon:Type = 'E' or
// Mon:Type = 'B'". With nothing ticked the text is empty, and both filter builders then add no
// limit on kind.
QString moneyTypePart(bool expenses, bool income, bool credit)
{
    QString part;
    auto add = [&part](const char* term) {
        part += (part.isEmpty() ? QString() : QStringLiteral(" or ")) + QString::fromUtf8(term);
    };
    if (expenses)
        add("Mon:Type = 'E'");
    if (income)
        add("Mon:Type = 'I'");
    if (credit)
        add("Mon:Type = 'B'");
    return part;
}

QString moneyListFilter(int32_t from, int32_t to, const QString& typePart)
{
    // To fills %1 and From fills %2, so From 100 and To 107 give "(Mon:Number < 99 and Mon:Date <=
    // 107 and Mon:Date => 100)". The type part goes in parentheses so that its "or" does not mix
    // with the "and" terms.
    QString f = QStringLiteral("(Mon:Number < 99 and Mon:Date <= %1 and Mon:Date => %2)").arg(to).arg(from);
    if (!typePart.isEmpty())
        f += QStringLiteral(" and (") + typePart + u')';
    return f;
}

QString moneyPrintFilter(int32_t from, int32_t to, const QString& typePart)
{
    // The same text as moneyListFilter without the Number test; it is used for the printed report.
    QString f = QStringLiteral("(Mon:Date <= %1 and Mon:Date => %2)").arg(to).arg(from);
    if (!typePart.isEmpty())
        f += QStringLiteral(" and (") + typePart + u')';
    return f;
}

std::unique_ptr<WindowController> makeMoneyBr(const QString&) { return std::make_unique<MoneyBr>(); }

} // namespace ven
