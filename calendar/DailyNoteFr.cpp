// The day's note form: a new or existing note, Save (an emptied note is
// deleted), Delete (the text left on the clipboard) and Clipbrd.
#include "calendar/DailyNoteFr.h"

#include "calendar/CalendarWnd.h"
#include "core/DateHelpers.h"
#include "data/Dictionary.h"
#include "platform/ErrorReporter.h"
#include "platform/Picture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ven {
namespace {

// Date and Weekday are display strings, and Note is the editable text. readNote shows Delete only
// for a note already stored. Cancel closes with RequestCancelled.
const WindowDef kDailyNoteFrDef{
    .title = "Update Daily Note",
    .w = 275,
    .h = 188,
    .icon = "DailyNote.ico",
    .mdi = true,
    .resizable = true,
    .controls = {
        {.name = "Sheet", .kind = Kind::Sheet, .x = 4, .y = 4, .w = 267, .h = 160},
        {.name = "DateTab", .kind = Kind::Tab, .text = "Date:", .parent = "Sheet"},
        {.name = "Date", .kind = Kind::String, .x = 10, .y = 22, .w = 60, .h = 10, .parent = "DateTab",
         .picture = "D010-B", .font = {.bold = true}},
        {.name = "Weekday", .kind = Kind::String, .x = 74, .y = 22, .w = 50, .h = 10, .parent = "DateTab", .picture = "s9"},
        {.name = "Note", .kind = Kind::Text, .x = 10, .y = 36, .w = 255, .h = 122, .parent = "DateTab",
         .picture = "s1024", .background = 0xFFFF80},  // ANT:NOTE's size
        {.name = "Clipbrd", .kind = Kind::Button, .text = "Clipbrd", .x = 4, .y = 168, .w = 46, .h = 15, .icon = "ClipBrd.ico"},
        {.name = "Delete", .kind = Kind::Button, .text = "&Delete", .x = 54, .y = 168, .w = 46, .h = 15, .icon = "WizDel.ico"},
        {.name = "Save", .kind = Kind::Button, .text = "&Save", .x = 125, .y = 168, .w = 46, .h = 15, .flags = Default},
        {.name = "Cancel", .kind = Kind::Button, .text = "&Cancel", .x = 175, .y = 168, .w = 46, .h = 15,
         .closes = RequestCancelled},
        {.name = "Help", .kind = Kind::Button, .text = "Help", .x = 225, .y = 168, .w = 46, .h = 15, .flags = HelpButton},
    }};

// Records whether the day's note was found in the file. It decides between add and update in save,
// and whether Delete removes anything.
enum Mode { NewNote = 1, ExistingNote = 2 };

class DailyNoteFr : public WindowController {
public:
    DailyNoteFr() : WindowController(QStringLiteral("DailyNoteFr"), kDailyNoteFrDef)
    {
        helpTopic = QStringLiteral("NotesFr");
    }

protected:
    // The form works on the day in SelectedDate. The three controls are bound to members, so
    // window update copies the typed text into note_ and display shows the members.
    bool setUp() override
    {
        if (!openFilesOrCancel({&VenNote}))
            return false;
        date_ = SelectedDate;
        weekday_ = WeekdayName(date_);
        Window& w = window();
        w.bind(QStringLiteral("Date"), bindTo(date_));
        w.bind(QStringLiteral("Weekday"), bindTo(weekday_));
        w.bind(QStringLiteral("Note"), bindTo(note_));
        readNote();
        return true;
    }

    void accepted(const QString& c) override
    {
        // The note is read from its control first, so the clipboard gets the text as typed rather
        // than as last displayed.
        if (c == QLatin1String("Clipbrd")) {
            window().update(QStringLiteral("Note"));
            return copy();
        }
        if (c == QLatin1String("Delete"))
            return deleteNote();
        if (c == QLatin1String("Save"))
            return save();
        WindowController::accepted(c);
    }

private:
    KeyedFile& notes() { return file(VenNote); }

    // Fetches the day's note: mode 2 when there is one, else 1 (a blank note).
    void readNote()
    {
        // When get fails, the buffer is cleared again and only the date is set, so a new note
        // carries no fields from another record. loaded_ keeps the text as read, so that failed
        // can tell whether another window changed it.
        Record& r = notes().rec();
        r.clear();
        r.set(ANT::DATE, int64_t(date_));
        mode_ = notes().get(ANT::NOTE_KEY) ? ExistingNote : NewNote;
        if (mode_ == NewNote) {
            r.clear();
            r.set(ANT::DATE, int64_t(date_));
        }
        note_ = r.str(ANT::NOTE);
        loaded_ = note_;
        control("Delete").show(mode_ == ExistingNote);
        window().setTitle(QString::fromUtf8(mode_ == NewNote ? "Adding a Daily Note" : "Changing a Daily Note"));
        window().display();
    }

    // Puts the weekday, date and note on the clipboard, as noteClipText builds them, followed by
    // one more CRLF.
    void copy() { QGuiApplication::clipboard()->setText(noteClipText(date_, note_) + QStringLiteral("\r\n")); }

    // A new note has nothing stored, so Delete just closes. An existing note is copied to the
    // clipboard before removal, so its text survives. A failed removal keeps the form open through
    // failed.
    void deleteNote()
    {
        if (mode_ == ExistingNote) {
            copy();
            if (Status st = notes().remove(); !st)
                return failed(st, note_);
        }
        close(RequestCompleted);
    }

    void save()
    {
        window().update(QStringLiteral("Note"));
        const QString typed = note_;
        Record& r = notes().rec();
        Status st;
        // Text that is blank or whitespace only is not stored; an existing note is removed
        // instead.
        if (typed.trimmed().isEmpty()) {
            if (mode_ == ExistingNote)
                st = notes().remove();
        } else {
            // For an existing note the buffer still holds the record readNote fetched, so update
            // rewrites that record. For a new note, add writes the date and the text.
            r.set(ANT::DATE, int64_t(date_));
            r.set(ANT::NOTE, typed);
            st = mode_ == NewNote ? notes().add() : notes().update();
        }
        if (!st)
            return failed(st, typed);
        close(RequestCompleted);
    }

    // A write that failed: the user is told and the form stays open with
    // the text as typed. When another window wrote the day's note
    // meanwhile, the note as it is stored now comes first and the typed
    // text after it, so that neither is lost.
    void failed(const Status& st, const QString& typed)
    {
        // readNote fetches the day's note again and resets mode_, so the next Save adds or updates
        // to match the file as it is now.
        errors().show(st);
        const QString before = loaded_;
        readNote();
        const QString stored = note_.trimmed();
        note_ = typed;
        // For example, read "A", typed "B", and another window stored "C" meanwhile: the note
        // becomes "C", CRLF, "B". If the stored note is still "A", is blank, or equals the typed
        // text, only "B" is shown.
        if (stored != before.trimmed() && !stored.isEmpty() && !typed.trimmed().isEmpty() && stored != typed.trimmed())
            note_ = stored + QStringLiteral("\r\n") + typed.trimmed();
        window().display();
        control("Note").select();
    }

    int32_t date_ = 0;
    QString weekday_, note_;
    QString loaded_;  // the note as it was read from the file
    int mode_ = NewNote;
};

} // namespace

// The weekday and the date (D06-B picture) go on the first line, then a line break and the trimmed
// note.
QString noteClipText(int32_t date, const QString& note)
{
    return WeekdayName(date).trimmed() + u' ' + formatDate(date, u"D06-B") + QStringLiteral("\r\n") + note.trimmed();
}

std::unique_ptr<WindowController> makeDailyNoteFr(const QString&)
{
    return std::make_unique<DailyNoteFr>();
}

} // namespace ven
