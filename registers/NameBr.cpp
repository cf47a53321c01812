// The names list. In select mode it opens at what the caller typed (a last
// name, first name, organisation or number in the VenNam buffer), in the
// order of that field.
#include "registers/NameBr.h"

#include "data/Dictionary.h"
#include "platform/BrowseList.h"
#include "platform/ErrorReporter.h"
#include "registers/NameFr.h"
#include "registers/NameRules.h"
#include "registers/NamesRp.h"

#include <QLineEdit>
#include <QPointer>

namespace ven {
namespace {

// Window layout. The three tabs are declared in the same order as kTabs, and the code counts them
// from 1, so tab t+1 is kTabs[t]. Select starts hidden and Copy is the default button. Close ends
// the window with RequestCancelled.
const WindowDef kNameBrDef{
    .title = "Names Browse",
    .w = 358,
    .h = 215,
    .icon = "2People.ico",
    .controls = {
        {.name = "Sheet", .kind = Kind::Sheet, .x = 4, .y = 4, .w = 350, .h = 170},
        {.name = "LastTab", .kind = Kind::Tab, .text = "LastName", .parent = "Sheet"},
        {.name = "FirstTab", .kind = Kind::Tab, .text = "FirstName", .parent = "Sheet"},
        {.name = "OrgTab", .kind = Kind::Tab, .text = "Organization", .parent = "Sheet"},
        {.name = "LastPrompt", .kind = Kind::Prompt, .text = "Last Name:", .x = 10, .y = 22, .w = 44, .h = 10, .parent = "LastTab"},
        {.name = "LastLocator", .kind = Kind::Entry, .x = 56, .y = 22, .w = 90, .h = 10, .parent = "LastTab", .picture = "s20"},
        {.name = "FirstPrompt", .kind = Kind::Prompt, .text = "First Name:", .x = 10, .y = 22, .w = 44, .h = 10, .parent = "FirstTab"},
        {.name = "FirstLocator", .kind = Kind::Entry, .x = 56, .y = 22, .w = 90, .h = 10, .parent = "FirstTab", .picture = "s20"},
        {.name = "OrgPrompt", .kind = Kind::Prompt, .text = "Organization:", .x = 10, .y = 22, .w = 44, .h = 10, .parent = "OrgTab"},
        {.name = "OrgLocator", .kind = Kind::Entry, .x = 56, .y = 22, .w = 160, .h = 10, .parent = "OrgTab", .picture = "s40"},
        {.name = "List", .kind = Kind::List, .x = 8, .y = 36, .w = 342, .h = 134},
        {.name = "Select", .kind = Kind::Button, .text = "&Select", .x = 4, .y = 178, .w = 40, .h = 14, .flags = Hidden},
        {.name = "Copy", .kind = Kind::Button, .text = "C&opy", .x = 48, .y = 178, .w = 40, .h = 14, .tip = "Copy Record",
         .flags = Default},
        {.name = "Insert", .kind = Kind::Button, .text = "&Insert", .x = 92, .y = 178, .w = 40, .h = 14},
        {.name = "Change", .kind = Kind::Button, .text = "&Change", .x = 136, .y = 178, .w = 40, .h = 14},
        {.name = "Delete", .kind = Kind::Button, .text = "&Delete", .x = 180, .y = 178, .w = 40, .h = 14},
        {.name = "Mail", .kind = Kind::Button, .text = "&Mail", .x = 224, .y = 178, .w = 40, .h = 14, .tip = "Send E-Mail"},
        {.name = "Print", .kind = Kind::Button, .text = "P&rint", .x = 268, .y = 178, .w = 40, .h = 14,
         .tip = "Print Names & Addresses with Notes"},
        {.name = "Sticker", .kind = Kind::Button, .text = "Sticker", .x = 312, .y = 178, .w = 42, .h = 14,
         .tip = "Select for Printing Stickers"},
        {.name = "Dial", .kind = Kind::Button, .text = "Dial", .x = 4, .y = 196, .w = 40, .h = 14},
        {.name = "Home", .kind = Kind::Button, .text = "&Home", .x = 48, .y = 196, .w = 40, .h = 14},
        {.name = "Close", .kind = Kind::Button, .text = "Close", .x = 268, .y = 196, .w = 40, .h = 14,
         .closes = RequestCancelled},
        {.name = "Help", .kind = Kind::Button, .text = "Help", .x = 312, .y = 196, .w = 42, .h = 14, .flags = HelpButton},
    }};

// Tab by tab: the order, the field its locator entry types into.
struct Tab {
    // The order number handed to the list's addOrder.
    int key;
    // The name field that this order sorts on. setUp also reads it from the caller's buffer to
    // find a primed value.
    uint16_t field;
    // Control name of the entry whose typing calls list_->locate.
    const char* locator;
};
// The array order matters twice. setUp tries last name, then first name, then organisation, and
// stops at the first that is not blank. Index t is also the tab number t+1 passed to chooseTab.
const Tab kTabs[] = {{NAM::SUKU_KEY, NAM::LASTNAME, "LastLocator"},
                     {NAM::ETU_KEY, NAM::FIRSTNAME, "FirstLocator"},
                     {NAM::ORG_KEY, NAM::ORG, "OrgLocator"}};

// The seven fields a label takes from its name, with the label's widths.
const std::pair<uint16_t, uint16_t> kLabelFields[] = {
    {NAM::ORG, STI::ORG},       {NAM::FIRSTNAME, STI::FIRSTNAME}, {NAM::LASTNAME, STI::LASTNAME}, {NAM::STREET, STI::STREET},
    {NAM::ZIPCODE, STI::ZIPCODE}, {NAM::CITY, STI::CITY},           {NAM::COUNTRY, STI::COUNTRY}};

// Browse over VenNam with one order per tab. It keeps the list pointer and what the caller primed,
// so the list can be positioned once the window is open.
class NameBr : public WindowController {
public:
    // Only the help topic is set here. The layout comes from kNameBrDef.
    NameBr() : WindowController(QStringLiteral("NameBr"), kNameBrDef) { helpTopic = QStringLiteral("NameBrw"); }

protected:
    // An unopenable label file only disables Sticker and does not fail the set-up. The caller's
    // VenNam buffer is read before the list is built.
    bool setUp() override
    {
        // The labels serve only the Sticker button: the names list opens without them.
        if (!openPartFile(VenStick, QStringLiteral("its labels (Sticker)")))
            control("Sticker").disable();
        // Only a select call is primed. Other requests open the list where it opens by default.
        if (REQUEST == SelectRecord) {
            const Record& primed = file(VenNam).rec();
            // Example: LastName blank and FirstName "Anna " gives t=1, so primedTab_=2 and
            // primed_="Anna". If all three are blank, primedTab_ stays 0.
            for (int t = 0; t < 3; ++t)
                if (!primed.str(kTabs[t].field).trimmed().isEmpty()) {
                    primedTab_ = t + 1;
                    primed_ = primed.str(kTabs[t].field).trimmed();
                    break;
                }
            // A record number is used only when no text field was primed, and only when it is
            // above 0.
            if (!primedTab_ && primed.num(NAM::RECNO) > 0)
                primedNumber_ = primed.num(NAM::RECNO);
        }
        std::vector<BrowseColumn> columns = {
            BrowseColumn::ofField(NAM::ORG, "Organization", 80, "s40"),
            BrowseColumn::ofField(NAM::FIRSTNAME, "FirstName", 50, "s20"),
            BrowseColumn::ofField(NAM::LASTNAME, "LastName", 50, "s20"),
            BrowseColumn::ofField(NAM::TEL1, "Telephone", 60, "s30"),
            BrowseColumn::ofField(NAM::TEL2, "Cellular", 60, "s30"),
            BrowseColumn::ofField(NAM::FAX, "Fax", 60, "s30"),
            BrowseColumn::ofField(NAM::EMAIL, "E-Mail", 80, "s80"),
            BrowseColumn::ofField(NAM::URL, "HomePage", 80, "s80"),
            BrowseColumn::ofField(NAM::STREET, "Street", 80, "s40"),
            BrowseColumn::ofField(NAM::ZIPCODE, "Zip Code", 40, "s20"),
            BrowseColumn::ofField(NAM::CITY, "City", 60, "s30"),
            BrowseColumn::ofField(NAM::COUNTRY, "Country", 60, "s30"),
            BrowseColumn::ofField(NAM::RECNO, "RecNo", 30, "n06"),
            BrowseColumn::ofField(NAM::DOCUMENT, "Document", 100, "s127"),
        };
        // One list over VenNam. It gets an order for each kTabs entry, in array order.
        auto list = std::make_unique<BrowseList>(*this, VenNam, std::move(columns));
        for (const Tab& t : kTabs)
            list->addOrder(t.key, t.field);
        list->setSheet(QStringLiteral("Sheet"));
        // The list opens the name form through makeNameFr with an empty argument.
        list->setForm([] { return makeNameFr({}); });
        list->addPopupItem(QStringLiteral("C&opy"), QStringLiteral("Copy"));
        // The raw pointer is taken before the unique_ptr is moved into addPart, because list is
        // empty after the move.
        list_ = list.get();
        addPart(std::move(list));
        // The locator entries position the list as the user types.
        for (const Tab& t : kTabs)
            if (auto* e = control(QString::fromLatin1(t.locator)).as<QLineEdit>())
                connect(e, &QLineEdit::textEdited, this, [this](const QString& text) { list_->locate(text); });
        // Set-up always succeeds here. A missing label file was already handled above.
        return true;
    }

    // The base handles the event first. Only OpenWindow goes on to position the list, because the
    // tab choice and the locate need the open window.
    void windowEvent(Event e) override
    {
        WindowController::windowEvent(e);
        if (e != Event::OpenWindow)
            return;
        // The tab is chosen before locate, so the primed text is looked up in that tab's order.
        if (primedTab_) {
            window().chooseTab(QStringLiteral("Sheet"), primedTab_);
            list_->locate(primed_);
        } else if (primedNumber_) {
            // A number typed by the caller: its name is shown in the last-name order.
            Context ctx;
            // Read through its own Context, not through the window's file(VenNam), whose buffer
            // the list uses.
            KeyedFile& n = ctx.file(VenNam);
            if (n.open()) {
                // Example: number 57 is set and fetched by NAM::RECNOKEY. If it exists, the list
                // jumps to its trimmed last name. If it does not, the list stays where it opened.
                n.rec().set(NAM::RECNO, primedNumber_);
                if (n.get(NAM::RECNOKEY))
                    list_->locate(n.rec().str(NAM::LASTNAME).trimmed());
                // Closed whether or not the number was found.
                n.close();
            }
        }
        // Run after positioning, so Home and Mail match the row that is now highlighted.
        showButtons();
    }

    // Only a move in List changes which record Home and Mail depend on.
    void newSelection(const QString& c) override
    {
        WindowController::newSelection(c);
        if (c == u"List")
            showButtons();
    }

    // Dial is handled before the base and returns without it. Every other control goes to the base
    // first.
    void accepted(const QString& c) override
    {
        // Dial reads the highlighted row directly and does not load it into the VenNam buffer.
        // With no row highlighted, nothing happens.
        if (c == u"Dial") {
            if (const Record* r = list_->highlighted())
                dialName(*r);
            return;
        }
        WindowController::accepted(c);
        // Only the last-name locator refreshes the list when accepted. The other locators only
        // locate as the user types.
        if (c == u"LastLocator")
            list_->refresh();
        else if (c == u"Mail" || c == u"Home") {
            // loadHighlighted copies the row into file(VenNam).rec(), which is what mailName and
            // surfName then read.
            if (list_->loadHighlighted()) {
                const Record& r = file(VenNam).rec();
                c == u"Mail" ? mailName(r, &window()) : surfName(r, &window());
            }
        } else if (c == u"Print") {
            // The row is loaded whatever the result. The chosen tab is sent as the order number,
            // at least 1: a tab of 0 gives "1" and tab 3 gives "3".
            list_->loadHighlighted();
            const int tab = std::max(1, window().chosenTab(QStringLiteral("Sheet")));
            call(makeNamesRp(QString::number(tab)), NoRequest);
        } else if (c == u"Sticker") {
            sticker();
        }
    }

private:
    // The highlighted name's label (copy 1): made from the name, or, when it
    // exists, given the name's fields that are not blank.
    void sticker()
    {
        // Nothing is highlighted or loaded, so no label is written.
        if (!list_->loadHighlighted())
            return;
        const Record& n = file(VenNam).rec();
        KeyedFile& s = file(VenStick);
        // Cleared so that no field of an earlier label carries over into a new one.
        s.rec().clear();
        s.rec().set(STI::RECNO, n.num(NAM::RECNO));
        // Copy 1 of this name's label, looked up through STI::RECNO_KEY.
        s.rec().set(STI::DUPLO, int64_t(1));
        const bool found = s.get(STI::RECNO_KEY).ok();
        // Example: the label exists and the name's city is blank, so the label keeps its own city.
        // For a new label all seven fields are set, blanks included.
        for (const auto& [from, to] : kLabelFields) {
            const QString value = n.str(from).trimmed();
            if (!found || !value.isEmpty())
                s.rec().set(to, value);  // cut to the label's width
        }
        // A label that could not be written is told, not dropped in silence.
        if (Status st = found ? s.put() : s.add(); !st)
            showWriteError(found ? 25 : 4, QStringLiteral("VenStick"), st);
    }

    // With no highlighted row both buttons hide. Each button shows only while its field is
    // non-blank after trimming.
    void showButtons()
    {
        const Record* r = list_->highlighted();
        control("Home").show(r && !r->str(NAM::URL).trimmed().isEmpty());
        control("Mail").show(r && !r->str(NAM::EMAIL).trimmed().isEmpty());
    }

    // Owned by the window's parts after addPart. Only this pointer to the list is kept here.
    BrowseList* list_ = nullptr;
    // 0 means no primed text. Otherwise it is the 1-based tab whose field held it.
    int primedTab_ = 0;
    // The primed field's text, already trimmed, given to locate when the window opens.
    QString primed_;
    // 0 means no number was primed. It is used only when primedTab_ is 0.
    int64_t primedNumber_ = 0;
};

} // namespace

// The argument is ignored, and each call makes a new browse.
std::unique_ptr<WindowController> makeNameBr(const QString&)
{
    return std::make_unique<NameBr>();
}

} // namespace ven
