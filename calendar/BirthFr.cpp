// The anniversary form: a new anniversary's date, the day number and the
// next free line after each date change, the person from the address book,
// and the checks of OK.
#include "calendar/BirthFr.h"

#include "platform/DateField.h"
#include "platform/DateSteps.h"
#include "core/DateHelpers.h"
#include "core/Procedures.h"
#include "data/Dictionary.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/ErrorReporter.h"
#include "platform/Numbering.h"
#include "platform/RecordForm.h"

#include <QLineEdit>

namespace ven {
namespace {

// Drives the anniversary record form over the birth file, and also opens the names file for the
// address-book link. The day number and line come from the date: each time the date is selected or
// accepted, the day number is recomputed and the line is moved on by raiseWhileTaken. A person
// comes either from a typed address-book number looked up by record number, or from the NameBr
// list called for selection. Either way the name is built from the person's first and last names.
// OK, except on Delete, first copies the controls into the record and then refuses a blank name, a
// missing date or a taken line.
const WindowDef kBirthFrDef{
    .title = "Update Anniversary",
    .w = 200,
    .h = 118,
    .icon = "calender.ico",
    .mdi = true,
    .controls = {
        {.name = "Sheet", .kind = Kind::Sheet, .x = 4, .y = 4, .w = 192, .h = 90},
        {.name = "General", .kind = Kind::Tab, .text = "General", .parent = "Sheet"},
        {.name = "DatePrompt", .kind = Kind::Prompt, .text = "Date:", .x = 10, .y = 23, .w = 56, .h = 10, .parent = "General"},
        {.name = "Date", .kind = Kind::Spin, .x = 68, .y = 21, .w = 60, .h = 13, .parent = "General", .picture = "D06-b",
         .tip = "Right Click for Calendar\nCtrl   - Up/Down - Year\nAlt    - Up/Down - Month\nShift - Up/Down - Week",
         .use = "BTH:DATE", .low = 1, .high = 109211},
        {.name = "ClinoPrompt", .kind = Kind::Prompt, .text = "Address Book #:", .x = 10, .y = 39, .w = 56, .h = 10,
         .parent = "General"},
        {.name = "Clino", .kind = Kind::Entry, .x = 68, .y = 37, .w = 60, .h = 12, .parent = "General", .picture = "n-14B",
         .tip = "Address Book Entry Number", .use = "BTH:CLINO"},
        {.name = "PickPerson", .kind = Kind::Button, .text = "...", .x = 130, .y = 37, .w = 14, .h = 12, .parent = "General",
         .tip = "Select a Person from Address Book", .icon = "Names.ico"},
        {.name = "NamePrompt", .kind = Kind::Prompt, .text = "Name:", .x = 10, .y = 55, .w = 56, .h = 10, .parent = "General"},
        {.name = "Name", .kind = Kind::Entry, .x = 68, .y = 53, .w = 122, .h = 12, .parent = "General", .picture = "s39",
         .tip = "Anniversary", .use = "BTH:NAME"},
        {.name = "DaynoPrompt", .kind = Kind::Prompt, .text = "Day No:", .x = 10, .y = 71, .w = 30, .h = 10, .parent = "General"},
        {.name = "Dayno", .kind = Kind::Entry, .x = 42, .y = 69, .w = 24, .h = 12, .parent = "General", .picture = "n03B",
         .use = "BTH:DAYNO", .flags = ReadOnly, .font = {.bold = true}},
        {.name = "LinePrompt", .kind = Kind::Prompt, .text = "Line:", .x = 74, .y = 71, .w = 20, .h = 10, .parent = "General"},
        {.name = "Line", .kind = Kind::Entry, .x = 96, .y = 69, .w = 20, .h = 12, .parent = "General", .picture = "n1",
         .tip = "Linel Number", .use = "BTH:LINE"},
        {.name = "OK", .kind = Kind::Button, .text = "OK", .x = 68, .y = 99, .w = 40, .h = 14, .flags = Default},
        {.name = "Cancel", .kind = Kind::Button, .text = "Cancel", .x = 112, .y = 99, .w = 40, .h = 14,
         .closes = RequestCancelled},
        {.name = "Help", .kind = Kind::Button, .text = "Help", .x = 156, .y = 99, .w = 40, .h = 14, .flags = HelpButton},
    }};

// The window title for each request kind, handed to setTitles in the constructor.
const std::pair<uint8_t, const char*> kTitles[] = {{InsertRecord, "Adding an Anniversary"},
                                                   {ChangeRecord, "Changing this Anniversary"},
                                                   {DeleteRecord, "Deleting this Anniversary"}};

class BirthFr : public RecordForm {
public:
    BirthFr() : RecordForm(QStringLiteral("BirthFr"), kBirthFrDef, VenBirth)
    {
        FIRSTFIELD = QStringLiteral("Date");
        setTitles(kTitles);
    }

protected:
    bool setUp() override
    {
        if (!RecordForm::setUp())
            return false;
        // clinoAccepted, choosePerson and personName all use the names file; if it cannot be
        // opened, setUp returns false.
        if (!openFilesOrCancel({&VenNam}))
            return false;
        if (auto* e = control("Dayno").as<QLineEdit>())
            e->setFocusPolicy(Qt::NoFocus);  // computed from the date, never typed
        DateField::attach(*this, QStringLiteral("Date"), QStringLiteral("Select Birth Date"));
        return true;
    }

    void primeFields(bool copy) override
    {
        // A copied record keeps the date it already has; only a fresh record gets the default.
        if (copy)
            return;
        // The same day and month as today, thirty years earlier.
        const auto ymd = calendarDateUnchecked(clock().today());
        // For example, 15 March 2024 gives 15 March 1994. The date is built by carriedDate from
        // the year, month and day parts, not by subtracting days.
        primary().rec().set(BTH::DATE, int64_t(carriedDate(int(ymd.year()) - 30, unsigned(ymd.month()), unsigned(ymd.day()))));
    }

    void newSelection(const QString& c) override
    {
        RecordForm::newSelection(c);
        // Moving onto the date control refreshes the day number and line as well, not only
        // accepting it.
        if (c == QLatin1String("Date"))
            dateTouched();
    }

    void fieldEvent(const QString& c, FieldEvent e) override
    {
        RecordForm::fieldEvent(c, e);
        // The person chosen or found in this form gives the name.
        if (c == QLatin1String("Name") && e == FieldEvent::Selected && personInHand_
            && primary().rec().num(BTH::CLINO) > 0) {
            // Any typed name is overwritten, but only when a person was found or chosen in this
            // form and the address-book number is positive; otherwise selecting Name leaves it
            // alone.
            primary().rec().set(BTH::NAME, personName());
            window().display(QStringLiteral("Name"));
        }
    }

    void accepted(const QString& c) override
    {
        // Each control with its own handling returns here and never reaches the base accept.
        if (c == QLatin1String("Date"))
            return dateTouched();
        if (c == QLatin1String("Clino"))
            return clinoAccepted();
        if (c == QLatin1String("PickPerson"))
            return choosePerson([this] { window().display(); });
        if (c == QLatin1String("Name")) {
            // Accepting Name only warns about a taken line and does not block; the blocking check
            // is in checksPass on OK.
            if (lineTaken())
                lineInUse();
            return;
        }
        // Delete skips the checks, so a record with a blank name or a taken line can still be
        // removed.
        if (c == OKCONTROL && REQUEST != DeleteRecord && !checksPass())
            return;
        RecordForm::accepted(c);
    }

private:
    Record& rec() { return primary().rec(); }

    // The day number of the date, and the next free line of that day.
    void dateTouched()
    {
        // NameDayNumber turns the date into the stored day number; DAYNO must be set before the
        // line is moved, because the line search uses DAYNO_KEY.
        rec().set(BTH::DAYNO, int(NameDayNumber(int32_t(rec().num(BTH::DATE)))));
        // Used here for its effect on LINE in the buffer, not for its return value.
        raiseWhileTaken(primary(), BTH::LINE, BTH::DAYNO_KEY);
        window().display(QStringLiteral("Dayno"));
        window().display(QStringLiteral("Line"));
    }

    // True when another anniversary holds the buffer's day number and line.
    bool lineTaken()
    {
        const int64_t line = rec().num(BTH::LINE);
        // raiseWhileTaken serves as a probe: a result different from the typed line means another
        // record holds that day number and line.
        const bool taken = raiseWhileTaken(primary(), BTH::LINE, BTH::DAYNO_KEY) != line;
        // The probe may have moved LINE, so the typed line is put back and the buffer stays as the
        // user entered it.
        rec().set(BTH::LINE, line);
        return taken;
    }

    void lineInUse()
    {
        messageBox(QStringLiteral("This Line Already in Use!"), QStringLiteral("Error"), Icon::Information);
        control("Line").select();
    }

    bool checksPass()
    {
        Window& w = window();
        // The four editable controls are copied into the record first, so the checks see what is
        // on screen.
        for (const char* c : {"Date", "Clino", "Name", "Line"})
            w.update(QString::fromUtf8(c));
        if (rec().str(BTH::NAME).trimmed().isEmpty()) {
            messageBox(QStringLiteral("Name Missing!"), QStringLiteral("Error!"), Icon::Question);
            control("Name").select();
            return false;
        }
        // A zero or negative date number counts as missing.
        if (rec().num(BTH::DATE) <= 0) {
            messageBox(QStringLiteral("Birth Date Missing"), QStringLiteral("Error"), Icon::Question);
            control("Date").select();
            return false;
        }
        // The day number is recomputed in case the date was typed without an accept that would
        // have called dateTouched.
        rec().set(BTH::DAYNO, int(NameDayNumber(int32_t(rec().num(BTH::DATE)))));
        w.display(QStringLiteral("Dayno"));
        if (lineTaken()) {
            lineInUse();
            return false;
        }
        return true;
    }

    QString personName()
    {
        // Reads the names buffer, which holds the person only after a successful get or a
        // completed selection.
        const Record& n = file(VenNam).rec();
        return n.str(NAM::FIRSTNAME).trimmed() + u' ' + n.str(NAM::LASTNAME).trimmed();
    }

    void clinoAccepted()
    {
        const int64_t clino = rec().num(BTH::CLINO);
        // Zero with an empty control means no person is wanted. Zero with text in the control
        // still goes to the lookup and, failing that, to the list.
        if (clino == 0 && control("Clino").text().trimmed().isEmpty())
            return;
        KeyedFile& names = file(VenNam);
        names.rec().clear();
        names.rec().set(NAM::RECNO, clino);
        // When no record has that number, the selection list is opened instead, with the number
        // already in the names buffer.
        if (names.get(NAM::RECNOKEY)) {
            personInHand_ = true;
            rec().set(BTH::NAME, personName());
            window().display();
            return;
        }
        choosePerson([this] {
            rec().set(BTH::NAME, personName());
            window().display();
        });
    }

    // The names list for selection; `chosen` runs after a person was chosen.
    void choosePerson(std::function<void()> chosen)
    {
        KeyedFile& names = file(VenNam);
        names.rec().clear();
        names.rec().set(NAM::RECNO, rec().num(BTH::CLINO));
        // The list completes later, so the QPointer and the isOpen check drop the result if this
        // form was destroyed or closed in the meantime.
        QPointer<BirthFr> self = this;
        callProcedure(QStringLiteral("NameBr"), SelectRecord, [self, chosen](uint8_t response) {
            if (!self || !self->isOpen())
                return;
            // Any response other than completed leaves the record unchanged and selects the
            // address-book number control again.
            if (response != RequestCompleted) {
                self->control("Clino").select();
                return;
            }
            // Only the number and personInHand_ are set here; filling the name is left to
            // `chosen`, so each caller decides what follows.
            self->rec().set(BTH::CLINO, self->file(VenNam).rec().num(NAM::RECNO));
            self->personInHand_ = true;
            chosen();
        });
    }

    bool personInHand_ = false;  // a person found or chosen in this form stands in the VenNam buffer
};

} // namespace

// The procedure name is ignored; each call makes a new form.
std::unique_ptr<WindowController> makeBirthFr(const QString&)
{
    return std::make_unique<BirthFr>();
}

} // namespace ven
