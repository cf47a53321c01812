// Every form of the procedure table: a value typed into each field and each
// command's key pressed at once, without leaving the field, does what
// leaving the field first and then pressing the key does. The command finds
// the field's value taken (OK stores what was typed), or the field's refusal
// is shown and the command does nothing.
#include "WindowKit.h"

#include "app/Procedures.h"
#include "core/Procedures.h"
#include "data/Dictionary.h"
#include "platform/DateTime.h"
#include "platform/FileDialogs.h"
#include "platform/Picture.h"
#include "platform/RecordForm.h"
#include "platform/Shell.h"
#include "platform/Telephony.h"

#include <QFileInfo>

namespace ven::test {
namespace {

// The forms of the procedure table, as the table test below checks; a form
// that serves only changes opens on a record stored first.
struct FormCase {
    const char* procedure;
    const FileDef* file = nullptr;
    std::vector<std::pair<const char*, QVariant>> record = {};
};
const FormCase kForms[] = {
    {"AccountsFr"}, {"BirthFr"}, {"CountryFr"}, {"DLS_Fr"}, {"DailyNoteFr"}, {"DiaryFr"}, {"DocCatFr"},
    {"FeastReadingsFr", &VenLit, {{"LIT:FEAST", 1}, {"LIT:LANGUAGE", 1}, {"LIT:NAME", "Easter"}, {"LIT:READINGS", "Old"}}},
    {"ForexFr"}, {"IdeaFr"}, {"KeywordFr"}, {"MemoriesFr"}, {"MoneyFr"}, {"NameFr"}, {"NotesFr"}, {"ProgramsFr"},
    {"ProjectFr"},
    {"SaintReadingsFr", &VenSaint, {{"AST:DAYNO", 1}, {"AST:LEVEL", 1}, {"AST:NAMES", "Basil"}, {"AST:READINGS", "Old"}}},
    {"SoundsFrm"}, {"SpecialDaysFr"}, {"UpdateVenAlarm"}, {"UpdateVenDoc"}, {"UpdateVenISub"}, {"UserFr"},
};

// A form: a procedure whose window has a form's wallpaper, or whose
// controller is a record form.
QStringList formsOfTheTable()
{
    WindowKit kit;
    DefineProcedures();
    QStringList forms;
    for (const QString& name : definedProcedures()) {
        if (traitsOf(name).wallpaper == WallpaperKind::Form) {
            forms << name;
            continue;
        }
        std::unique_ptr<WindowController> made = makeProcedure(name);
        if (dynamic_cast<RecordForm*>(made.get()))
            forms << name;
    }
    clearProcedures();
    forms.sort();
    return forms;
}

TEST(CommandKeys, TheTableCoversEveryFormOfTheProcedureTable)
{
    QStringList listed;
    for (const FormCase& f : kForms)
        listed << f.procedure;
    listed.sort();
    EXPECT_EQ(listed, formsOfTheTable());
}

// What a run ends with: the form still open or not, every stored record,
// the open form's record buffer, and the last message shown.
struct Outcome {
    bool open = false;
    QStringList stored;
    QStringList buffer;
    QString told;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.procedure; }

void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << (o.open ? "open" : "closed") << "; told: " << o.told.toStdString() << "\nbuffer: "
        << o.buffer.join(" | ").toStdString() << "\nstored:\n  " << o.stored.join("\n  ").toStdString();
}

QStringList fieldsOf(const Record& r)
{
    QStringList out;
    for (uint16_t f = 0; f < r.def()->fields.size(); ++f)
        out << QStringLiteral("%1=%2").arg(QString::fromUtf8(r.def()->fields[f].name), r.get(f).toString().trimmed());
    return out;
}

// A text for a field that its picture reads and that differs from what the
// field shows.
QString typedFor(Window& w, const QString& name)
{
    const Control c = w.control(name);
    const Picture pic = Picture::parse(QString::fromUtf8(w.controlDef(name)->picture));
    const QString shown = c.text().trimmed();
    auto other = [&](const QString& a, const QString& b) { return shown == a ? b : a; };
    if (!pic.isValid() || pic.kind == Picture::Kind::Text)
        return other(QStringLiteral("Typed"), QStringLiteral("Other"));
    switch (pic.kind) {
    case Picture::Kind::Date: return format(pic, QVariant(dayNumber(2026, 12, 17)));
    case Picture::Kind::Time: return format(pic, QVariant(timeValue(11, 30, 0)));
    default: return other(QStringLiteral("7"), QStringLiteral("8"));
    }
}

class CommandKeys : public ::testing::TestWithParam<FormCase> {
protected:
    CommandKeys()
    {
        setFileDialogs({.file = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); },
                        .folder = [](QWidget*, const QString&, const QString&) { return QString(); },
                        .printer = [](QWidget*, const QString&) { return std::optional<QString>(); }});
        setShellHandler([] { return int16_t(42); });
        setTelephony(&phone_);
    }
    ~CommandKeys() override
    {
        setFileDialogs({});
        setShellHandler({});
        setTelephony(nullptr);
        clearProcedures();
    }

    // Opens the form in a kit of its own: to insert, or to change its record.
    WindowController* open(WindowKit& kit)
    {
        DefineProcedures();
        const FormCase& c = GetParam();
        if (!c.file) {
            kit.call(makeProcedure(form()), InsertRecord);
        } else {
            KeyedFile& f = threadContext(kFrameThread).file(*c.file);
            EXPECT_TRUE(f.open());
            f.rec().clear();
            for (const auto& [field, value] : c.record)
                f.rec().setVariant(uint16_t(c.file->findField(QString::fromUtf8(field))), value);
            EXPECT_TRUE(f.add());
            kit.call(makeProcedure(form()), ChangeRecord);
        }
        return kit.isOpen(form()) ? &kit.window(form()) : nullptr;
    }
    QString form() const { return QString::fromUtf8(GetParam().procedure); }

    // Closes, unchosen, every window opened after the form.
    void closeOthers(WindowKit& kit)
    {
        for (int round = 0; round < 5; ++round) {
            bool closed = false;
            for (WindowController* w : WindowController::openWindows())
                if (w->procedure() != form()) {
                    w->close(RequestCancelled);
                    closed = true;
                }
            if (!closed)
                return;
            kit.settle();
        }
    }

    // The fields a person types in, and the commands, as the form opens.
    void survey(QStringList& fields, QStringList& commands)
    {
        WindowKit kit;
        WindowController* w = open(kit);
        ASSERT_TRUE(w) << "the form does not open";
        for (const QString& name : w->window().controlNames()) {
            Control c = w->control(name);
            if (!c.widget() || !c.widget()->isVisible() || !c.widget()->isEnabled())
                continue;
            const ControlDef* d = w->window().controlDef(name);
            if ((d->kind == Kind::Entry || d->kind == Kind::Spin || d->kind == Kind::Text) && !(d->flags & ReadOnly))
                fields << name;
            else if (d->kind == Kind::Button && d->closes != RequestCancelled && !(d->flags & HelpButton))
                commands << name;
        }
    }

    // Types into `field` and presses `command` (its mnemonic, else a click
    // that takes no focus, as a menu item's); `leaveFirst` moves the focus
    // off the field before the key, to no other control.
    Outcome run(const QString& field, const QString& command, bool leaveFirst)
    {
        WindowKit kit;
        WindowController* w = open(kit);
        if (!w) {
            ADD_FAILURE() << "the form does not open";
            return {};
        }
        kit.replaceText(form(), field, typedFor(w->window(), field));
        closeOthers(kit);
        if (leaveFirst && kit.isOpen(form())) {
            w->window().setFocus(Qt::OtherFocusReason);
            kit.settle();
            closeOthers(kit);
        }
        if (QWidget* b = w->control(command).widget(); kit.isOpen(form()) && b->isVisible() && b->isEnabled() && b->window()->isEnabled()) {
            if (w->control(command).text().contains(u'&'))
                kit.mnemonic(form(), command);
            else if (auto* b = w->control(command).as<QAbstractButton>())
                b->click();
            kit.settle();
            closeOthers(kit);
        }
        Outcome o;
        o.open = kit.isOpen(form());
        if (o.open)
            if (auto* r = dynamic_cast<RecordForm*>(w))
                o.buffer = fieldsOf(r->primary().rec());
        for (const FileDef* def : dictionary().files)
            if (QFileInfo::exists(Store::instance().pathOf(*def)))
                for (const Record& r : WindowKit::records(*def))
                    o.stored << QString::fromUtf8(def->label) + ": " + fieldsOf(r).join(", ");
        if (!kit.boxes().empty())
            o.told = kit.boxes().back().caption + ": " + kit.boxes().back().text;
        return o;
    }

    FakeTelephony phone_;
};

TEST_P(CommandKeys, ACommandKeyPressedInATypedFieldActsAsAfterLeavingIt)
{
    QStringList fields, commands;
    survey(fields, commands);
    ASSERT_FALSE(fields.isEmpty());
    ASSERT_FALSE(commands.isEmpty());
    for (const QString& field : fields)
        for (const QString& command : commands) {
            SCOPED_TRACE(QStringLiteral("%1: typed into %2, then %3").arg(form(), field, command).toStdString());
            EXPECT_EQ(run(field, command, false), run(field, command, true));
        }
}

INSTANTIATE_TEST_SUITE_P(Forms, CommandKeys, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.procedure); });

} // namespace
} // namespace ven::test
