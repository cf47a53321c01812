// The alarm form: its window, the three checks and when they run, a new
// alarm's values, the layout of the two kinds, the file buttons and OK.
#include "calendar/UpdateVenAlarm.h"

#include "core/AlarmScan.h"
#include "core/DateHelpers.h"
#include "core/Globals.h"
#include "data/Dictionary.h"
#include "platform/Clock.h"
#include "platform/DateField.h"
#include "platform/DateTime.h"
#include "platform/ErrorReporter.h"
#include "platform/FileDialogs.h"
#include "platform/Ini.h"
#include "platform/RecordForm.h"
#include "platform/SettingsFile.h"

#include <QComboBox>

#include <algorithm>
#include <cmath>

namespace ven {

// This text is put into a message alarm whose message is still blank when OK is pressed. An action
// alarm gets a single blank instead.
const char* const kDefaultAlarmMessage =
    "Gloria Patri, et Filio, et Spiritui Sancto. Sicut erat in principio, et nunc, et semper, et in saecula saeculorum. Amen.";

namespace {

constexpr int32_t kLastAlarmDay = 109211;  // 31 December 2099
// Times are counted in units of which kMinute (6000) make one minute. kLowTime and kHighTime bound
// both the alarm time and the warning, and kEndOfDay caps a time after it is rounded.
constexpr int32_t kLowTime = 100;
constexpr int32_t kHighTime = 8637001;     // 23:59:30
constexpr int32_t kEndOfDay = 8640001;
constexpr int32_t kMinute = 6000;
constexpr int32_t kFiveMinutes = 30000;
constexpr int32_t kThirtySeconds = 3000;
// These are the 6200 units, or 62 seconds, by which a message alarm's window opens ahead of the
// alarm time (see CheckWarningTime).
constexpr int32_t kMessageLead = 6200;
constexpr int64_t kDay = 8640000;
// This is the longest sound path or parameter kept. A chosen file longer than this is cut to this
// length, and prepareStore refuses a message sound that is longer.
constexpr int kSoundSize = 128;

// Shift, Alt and Ctrl with Up or Down: 5 and 10 minutes and an hour, on the five minutes.
const StepKeys kAlarmTimeKeys{.shift = 30000, .alt = 60000, .ctrl = 360000, .snap = kFiveMinutes, .cap = kHighTime};

const char* const kDateTip =
    "Right Click for Calendar\nCtrl   - Up/Down - Year\nAlt    - Up/Down - Month\nShift - Up/Down - Week";
const char* const kSoundTip =
    "Select Sound Effect.\n\nGo to Registers -> Sound Effects\nto add or change Sound Effects.";

// Sound (a combo of registered sounds) and Command (a free entry bound to ALA:SOUND) occupy the
// same position, and applyKindLayout shows one of them according to the kind. Only Command is
// bound to the record, so a choice made in the combo reaches ALA:SOUND only in prepareStore.
const WindowDef kUpdateVenAlarmDef{
    .title = "Update Alarms",
    .w = 344,
    .h = 128,
    .icon = "AlarmClock.ico",
    .controls = {
        {.name = "Sheet", .kind = Kind::Sheet, .x = 2, .y = 2, .w = 340, .h = 108},
        {.name = "AlarmTab", .kind = Kind::Tab, .text = "Alarm", .parent = "Sheet"},
        {.name = "Kind", .kind = Kind::Option, .text = "Message or Action", .x = 6, .y = 16, .w = 92, .h = 22, .parent = "AlarmTab",
         .use = "ALA:MESSAGE"},
        {.name = "KindMessage", .kind = Kind::Radio, .text = " Message", .x = 10, .y = 25, .w = 42, .h = 10, .parent = "Kind", .use = "M"},
        {.name = "KindAction", .kind = Kind::Radio, .text = " Action", .x = 54, .y = 25, .w = 40, .h = 10, .parent = "Kind", .use = "A"},
        {.name = "Importance", .kind = Kind::Option, .x = 102, .y = 16, .w = 148, .h = 22, .parent = "AlarmTab",
         .tip = "Show at Start Up even if passed", .use = "ALA:IMPORTANT"},
        {.name = "Normal", .kind = Kind::Radio, .text = " Normal", .x = 106, .y = 25, .w = 40, .h = 10, .parent = "Importance", .use = "0"},
        {.name = "Important", .kind = Kind::Radio, .text = " Important", .x = 148, .y = 25, .w = 50, .h = 10, .parent = "Importance", .use = "1"},
        {.name = "Disabled", .kind = Kind::Radio, .text = " Disabled", .x = 200, .y = 25, .w = 46, .h = 10, .parent = "Importance", .use = "9"},
        {.name = "Log", .kind = Kind::Check, .text = " Log", .x = 256, .y = 25, .w = 28, .h = 10, .parent = "AlarmTab", .tip = "Log It?",
         .use = "ALA:LOG"},
        {.name = "Nbr", .kind = Kind::String, .x = 288, .y = 20, .w = 48, .h = 14, .parent = "AlarmTab", .picture = "n_6",
         .use = "ALA:NBR", .flags = AlignRight, .font = {.points = 12, .bold = true}, .color = 0x000080},

        {.name = "DatePrompt", .kind = Kind::Prompt, .text = "Date:", .x = 6, .y = 44, .w = 20, .h = 10, .parent = "AlarmTab"},
        {.name = "Date", .kind = Kind::Spin, .x = 28, .y = 42, .w = 56, .h = 12, .parent = "AlarmTab", .picture = "D06-B", .tip = kDateTip,
         .use = "ALA:DATE", .low = 1, .high = kLastAlarmDay},
        {.name = "Weekday", .kind = Kind::String, .x = 88, .y = 42, .w = 66, .h = 12, .parent = "AlarmTab", .picture = "s9",
         .font = {.family = "Tahoma", .points = 12, .bold = true}},
        {.name = "TimePrompt", .kind = Kind::Prompt, .text = "Time:", .x = 158, .y = 44, .w = 20, .h = 10, .parent = "AlarmTab"},
        {.name = "Time", .kind = Kind::Spin, .x = 180, .y = 42, .w = 40, .h = 12, .parent = "AlarmTab", .picture = "T01.B",
         .use = "ALA:TIME", .low = 1, .high = 8640000, .step = kMinute, .keys = &kAlarmTimeKeys},
        {.name = "WarningPrompt", .kind = Kind::Prompt, .text = "Warning:", .x = 228, .y = 44, .w = 32, .h = 10, .parent = "AlarmTab"},
        {.name = "Warning", .kind = Kind::Spin, .x = 262, .y = 42, .w = 40, .h = 12, .parent = "AlarmTab", .picture = "T1.B",
         .tip = "Time Before Alarm", .use = "ALA:WARNING", .low = 1, .high = 72001000, .step = kMinute, .keys = &kAlarmTimeKeys},

        {.name = "SoundLabel", .kind = Kind::Prompt, .text = "Sound Effect:", .x = 6, .y = 58, .w = 48, .h = 10, .parent = "AlarmTab"},
        {.name = "Command", .kind = Kind::Entry, .x = 56, .y = 56, .w = 262, .h = 12, .parent = "AlarmTab", .picture = "s128",
         .tip = "Sound Effect", .use = "ALA:SOUND"},
        {.name = "Sound", .kind = Kind::Combo, .x = 56, .y = 56, .w = 262, .h = 12, .parent = "AlarmTab", .tip = kSoundTip},
        {.name = "CommandFind", .kind = Kind::Button, .x = 320, .y = 56, .w = 14, .h = 12, .parent = "AlarmTab", .icon = "WizFind.ico"},
        {.name = "ActionLabel", .kind = Kind::Prompt, .text = "Message:", .x = 6, .y = 72, .w = 48, .h = 10, .parent = "AlarmTab"},
        {.name = "Action", .kind = Kind::Entry, .x = 56, .y = 70, .w = 262, .h = 12, .parent = "AlarmTab", .picture = "s128",
         .tip = "Alarm Message", .use = "ALA:ACTION"},
        {.name = "ActionFind", .kind = Kind::Button, .x = 320, .y = 70, .w = 14, .h = 12, .parent = "AlarmTab", .icon = "WizFind.ico"},

        {.name = "Repeat", .kind = Kind::Option, .text = "Repeat this alarm ?", .x = 6, .y = 83, .w = 332, .h = 26, .parent = "AlarmTab",
         .use = "ALA:DOW"},
        {.name = "RepNo", .kind = Kind::Radio, .text = " No", .x = 10, .y = 92, .w = 52, .h = 8, .parent = "Repeat", .use = "N"},
        {.name = "RepDaily", .kind = Kind::Radio, .text = " Daily", .x = 64, .y = 92, .w = 52, .h = 8, .parent = "Repeat", .use = "0"},
        {.name = "RepWeekdays", .kind = Kind::Radio, .text = " Mon - Fri", .x = 118, .y = 92, .w = 52, .h = 8, .parent = "Repeat", .use = "8"},
        {.name = "RepWeekend", .kind = Kind::Radio, .text = " Sat - Sun", .x = 172, .y = 92, .w = 52, .h = 8, .parent = "Repeat", .use = "9"},
        {.name = "RepSun", .kind = Kind::Radio, .text = " Sundays", .x = 226, .y = 92, .w = 52, .h = 8, .parent = "Repeat", .use = "1"},
        {.name = "RepMon", .kind = Kind::Radio, .text = " Mondays", .x = 280, .y = 92, .w = 52, .h = 8, .parent = "Repeat", .use = "2"},
        {.name = "RepTue", .kind = Kind::Radio, .text = " Tuesdays", .x = 10, .y = 100, .w = 60, .h = 8, .parent = "Repeat", .use = "3"},
        {.name = "RepWed", .kind = Kind::Radio, .text = " Wednesdays", .x = 74, .y = 100, .w = 60, .h = 8, .parent = "Repeat", .use = "4"},
        {.name = "RepThu", .kind = Kind::Radio, .text = " Thursdays", .x = 138, .y = 100, .w = 60, .h = 8, .parent = "Repeat", .use = "5"},
        {.name = "RepFri", .kind = Kind::Radio, .text = " Fridays", .x = 202, .y = 100, .w = 60, .h = 8, .parent = "Repeat", .use = "6"},
        {.name = "RepSat", .kind = Kind::Radio, .text = " Saturdays", .x = 266, .y = 100, .w = 60, .h = 8, .parent = "Repeat", .use = "7"},
        {.name = "OK", .kind = Kind::Button, .text = "OK", .x = 200, .y = 112, .w = 44, .h = 14, .flags = Default},
        {.name = "Cancel", .kind = Kind::Button, .text = "Cancel", .x = 248, .y = 112, .w = 44, .h = 14, .closes = RequestCancelled},
        {.name = "Help", .kind = Kind::Button, .text = "Help", .x = 296, .y = 112, .w = 44, .h = 14, .flags = HelpButton},
    }};

const std::pair<uint8_t, const char*> kTitles[] = {
    {InsertRecord, "Adding an Alarm"}, {ChangeRecord, "Changing this Alarm"}, {DeleteRecord, "Deleting this Alarm"}};

// These are the filters for the Execute lookup, separated by ";;", with wave files listed first.
const char* const kCommandFilter =
    "Wav-Files (*.wav);;Executables (*.exe *.com *.bat);;Office Documents (*.doc *.xls *.mdb);;"
    "Hypertext Documents (*.htm*);;Pictures (*.bmp *.gif *.jpg);;Text Files (*.txt *.log);;Music (*.mid *.m3u);;"
    "Application Files (*.app *.dct);;All Files (*)";

// Backslash and slash both count, so paths written either way split the same way.
bool isSeparator(QChar c) { return c == u'\\' || c == u'/'; }

// Returns the index of the last separator, or -1 if there is none. Callers take mid(sep + 1) as
// the file name: "a/b.wav" gives 1 and the name "b.wav", while "b.wav" gives -1 and the whole
// string.
int lastSeparator(const QString& path)
{
    for (int i = int(path.size()) - 1; i >= 0; --i)
        if (isSeparator(path[i]))
            return i;
    return -1;
}

// The default sound of new alarms, as one path.
QString defaultSound()
{
    const QString folder = Sound_Path.trimmed(), name = Sound_File.trimmed();
    // Without a folder, the bare file name is the default.
    if (folder.isEmpty())
        return name;
    return joinPath(folder, name);
}

// This form edits the primary VenAlarm record and also reads VenWav for the list of sounds. The
// sound chosen in the combo is held in soundFile_ and soundFolder_, not in the record, until
// prepareStore writes it.
class UpdateVenAlarm : public RecordForm {
public:
    UpdateVenAlarm() : RecordForm(QStringLiteral("UpdateVenAlarm"), kUpdateVenAlarmDef, VenAlarm)
    {
        OKCONTROL = QStringLiteral("OK");
        FIRSTFIELD = QStringLiteral("Date");
        setTitles(kTitles);
    }

protected:
    bool setUp() override
    {
        // VenWav must be open before fillSounds reads it. If it cannot be opened, the form reports
        // a cancel and setUp returns false.
        if (!openFile(VenWav)) {
            RESPONSE = RequestCancelled;
            return false;
        }
        if (!RecordForm::setUp())
            return false;
        window().bind(QStringLiteral("Weekday"), bindTo(weekday_));
        DateField::attach(*this, QStringLiteral("Date"), QStringLiteral("Select Alarm Date"));
        // The sound list starts on the alarm's own sound (a new one's: the default).
        const QString sound = REQUEST == InsertRecord && !copy_ ? defaultSound() : alarm().str(ALA::SOUND).trimmed();
        // The sound is split at its last separator, and the folder keeps that separator:
        // "snd/ding.wav" gives the file "ding.wav" and the folder "snd/". copy_ here is the flag
        // that primeFields recorded.
        const int sep = lastSeparator(sound);
        soundFile_ = sound.mid(sep + 1);
        soundFolder_ = sep >= 0 ? sound.left(sep + 1) : QString();
        fillSounds();
        // checkDate also fills weekday_, so the bound Weekday string is correct before the first
        // display.
        checkDate();
        applyKindLayout();
        window().display();
        return true;
    }

    void primeFields(bool copy) override
    {
        // This flag is kept for setUp and applyKindLayout, which treat a copied alarm like an
        // existing one.
        copy_ = copy;
        if (copy)
            return;
        const QDateTime now = clock().now();
        Record& r = alarm();
        r.set(ALA::DATE, int64_t(dayNumber(now)));
        // The time is set one hour ahead, rounded to the nearest five minutes, plus one. For a
        // current time of 3600001: 3600001 + 360000 = 3960001, and 3960001 / 30000 rounds to 132,
        // so the result is 132 × 30000 + 1 = 3960001. The clamp holds late-evening results at
        // kHighTime rather than letting them pass into the next day.
        const int64_t t = std::llround(double(timeValue(now) + 360001 - 1) / kFiveMinutes) * kFiveMinutes + 1;
        r.set(ALA::TIME, std::clamp<int64_t>(t, kLowTime, kHighTime));
        // The remaining defaults are a one-minute warning in the same minute-plus-one form, a
        // message kind, no repeat, logging on, normal importance, an empty message and the default
        // sound.
        r.set(ALA::WARNING, int64_t(6001));
        r.set(ALA::MESSAGE, "M");
        r.set(ALA::DOW, "N");
        r.set(ALA::LOG, int64_t(1));
        r.set(ALA::IMPORTANT, int64_t(0));
        r.set(ALA::ACTION, QString());
        r.set(ALA::SOUND, defaultSound());
    }

    void fieldEvent(const QString& control, FieldEvent e) override
    {
        const bool selected = e == FieldEvent::Selected;
        // Date and Time are checked on Selected and NewSelection, but Warning only on
        // NewSelection. After that the layout may be reapplied, the window is always redrawn, and
        // the base handler runs last.
        if (control == u"Date" && (selected || e == FieldEvent::NewSelection))
            checkDate();
        else if (control == u"Time" && (selected || e == FieldEvent::NewSelection))
            checkTime();
        else if (control == u"Warning" && e == FieldEvent::NewSelection)
            checkWarning();
        if ((control == u"Date" || control == u"Time") && selected)
            applyKindLayout();
        if (control == u"Command" || control == u"CommandFind" || control == u"Action")
            applyKindLayout();
        window().display();
        RecordForm::fieldEvent(control, e);
    }

    void newSelection(const QString& control) override
    {
        // Only the held sound changes here. The record's ALA:SOUND is written later by
        // prepareStore.
        if (control == u"Sound")
            chooseSound();
        RecordForm::newSelection(control);
    }

    void accepted(const QString& control) override
    {
        // CommandFind, ActionFind and OK return before the redraw and before the base handler.
        // Every other control passes through both.
        if (control == u"Date")
            checkDate();
        else if (control == u"Time")
            checkTime();
        else if (control == u"Warning")
            checkWarning();
        else if (control == u"Kind")
            applyKindLayout();
        else if (control == u"Command" && alarm().str(ALA::SOUND).trimmed().isEmpty())
            alarm().set(ALA::SOUND, kind() == u"A" ? QStringLiteral("VIEW") : defaultSound());
        else if (control == u"CommandFind")
            return chooseCommand();
        else if (control == u"ActionFind")
            return chooseParameter();
        else if (control == u"OK")
            return ok();
        // A Command field left blank has already been refilled at this point: "VIEW" for an action
        // alarm, or the default sound otherwise.
        window().display();
        RecordForm::accepted(control);
    }

private:
    Record& alarm() { return primary().rec(); }
    // The value is trimmed and upper-cased. The layout and prepareStore treat anything other than
    // "A" as a message alarm.
    QString kind() { return alarm().str(ALA::MESSAGE).trimmed().toUpper(); }
    int32_t today() const { return dayNumber(clock().now()); }
    int32_t now() const { return timeValue(clock().now()); }

    void checkDate()
    {
        Record& r = alarm();
        // The date is kept between today and kLastAlarmDay, and the weekday name follows the
        // corrected date.
        r.set(ALA::DATE, int64_t(CheckAlarmDate(int32_t(r.num(ALA::DATE)), today())));
        weekday_ = WeekdayName(int32_t(r.num(ALA::DATE)));
    }
    void checkTime()
    {
        Record& r = alarm();
        r.set(ALA::TIME, int64_t(CheckAlarmTime(int32_t(r.num(ALA::DATE)), int32_t(r.num(ALA::TIME)), today(), now())));
    }
    void checkWarning()
    {
        Record& r = alarm();
        // The warning depends on the date and time, so prepareStore checks those two first.
        r.set(ALA::WARNING, int64_t(CheckWarningTime(int32_t(r.num(ALA::DATE)), int32_t(r.num(ALA::TIME)),
                                                     int32_t(r.num(ALA::WARNING)), kind(), today(), now())));
    }

    void applyKindLayout()
    {
        // The labels, the combo, the Command entry and the two lookup buttons all switch between
        // action wording and message wording.
        const bool command = kind() == u"A";
        control("SoundLabel").setText(command ? QStringLiteral("Execute:") : QStringLiteral("Sound Effect:"));
        control("ActionLabel").setText(command ? QStringLiteral("Parameters:") : QStringLiteral("Message:"));
        control("Sound").show(!command);
        control("Command").show(command);
        control("CommandFind").show(command);
        control("ActionFind").show(command);
        // Only a new, non-copied action alarm with a blank command gets "VIEW". An existing
        // alarm's blank command is left unchanged.
        if (command && REQUEST == InsertRecord && !copy_ && alarm().str(ALA::SOUND).trimmed().isEmpty())
            alarm().set(ALA::SOUND, QStringLiteral("VIEW"));
    }

    // The registered sounds by name; a sound of the alarm that is not
    // registered is offered too, so that a change keeps it.
    void fillSounds()
    {
        // Records are read in WAV::NAME_KEY order. The rows of sounds_ and of the combo share the
        // same indices, and chooseSound relies on that.
        sounds_.clear();
        KeyedFile& wav = file(VenWav);
        for (wav.set(WAV::NAME_KEY); wav.next();)
            sounds_.emplace_back(wav.rec().str(WAV::FILENAME).trimmed(), wav.rec().str(WAV::FILEPATH).trimmed());
        auto* combo = control("Sound").as<QComboBox>();
        // Without a combo, sounds_ is still filled, but nothing is listed or selected.
        if (!combo)
            return;
        combo->clear();
        int current = -1;
        for (size_t i = 0; i < sounds_.size(); ++i) {
            combo->addItem(sounds_[i].first);
            // Names are compared without regard to case and by file name only. The first
            // registered sound with that name is selected even if its folder differs.
            if (current < 0 && sounds_[i].first.compare(soundFile_, Qt::CaseInsensitive) == 0)
                current = int(i);
        }
        // A current sound that is not registered is added at the end. An empty name that matches
        // nothing leaves the combo with no selection (-1).
        if (current < 0 && !soundFile_.isEmpty()) {
            sounds_.emplace_back(soundFile_, soundFolder_);
            combo->addItem(soundFile_);
            current = int(sounds_.size()) - 1;
        }
        combo->setCurrentIndex(current);
    }

    void chooseSound()
    {
        auto* combo = control("Sound").as<QComboBox>();
        const int i = combo ? combo->currentIndex() : -1;
        // A missing combo, no selection or an index outside the list leaves the held sound
        // unchanged.
        if (i < 0 || i >= int(sounds_.size()))
            return;
        soundFile_ = sounds_[size_t(i)].first;
        soundFolder_ = sounds_[size_t(i)].second;
    }

    void chooseCommand()
    {
        // The dialog starts in the default sound folder, and a cancel leaves ALA:SOUND as it was.
        // The layout is reapplied because a blank command on a new action alarm becomes "VIEW".
        const QString chosen = chooseFile(&window(), QStringLiteral("Sound File"), Sound_Path.trimmed(),
                                          QString::fromUtf8(kCommandFilter));
        if (!chosen.isEmpty())
            alarm().set(ALA::SOUND, chosen.left(kSoundSize));
        applyKindLayout();
        window().display();
    }

    void chooseParameter()
    {
        // There is no starting folder. The chosen path is cut to kSoundSize characters, the same
        // as the command.
        const QString chosen = chooseFile(&window(), QStringLiteral("Select File"), {}, QStringLiteral("All Files (*)"));
        if (!chosen.isEmpty())
            alarm().set(ALA::ACTION, chosen.left(kSoundSize));
        window().display();
    }

    void ok()
    {
        acceptControls([this] {
            // A delete skips every check and the sound step. A failed prepareStore keeps the form
            // open and stores nothing.
            if (REQUEST != DeleteRecord && !prepareStore())
                return;
            window().display();
            // Shown without trailing blanks, the one blank of empty
            // parameters would be read back as nothing.
            if (REQUEST != DeleteRecord && alarm().str(ALA::ACTION) == u" ")
                control("Action").setText(QStringLiteral(" "));
            complete();
        });
    }

    // OK's steps before the store; false keeps the form open.
    bool prepareStore()
    {
        // The date is checked first, then the time, then the warning, because each later check
        // reads the values the earlier one set.
        checkDate();
        checkTime();
        checkWarning();
        Record& r = alarm();
        const bool message = kind() != u"A";
        if (r.str(ALA::ACTION).trimmed().isEmpty())
            r.set(ALA::ACTION, message ? QString::fromUtf8(kDefaultAlarmMessage) : QStringLiteral(" "));
        // An action alarm keeps its typed command. Only a message alarm's sound is rebuilt from
        // the combo's choice.
        if (!message)
            return true;
        const QString sound = soundFolder_.isEmpty() ? soundFile_ : joinPath(soundFolder_, soundFile_);
        // A longer name would be cut and name another file.
        if (sound.size() > kSoundSize) {
            messageBox(QStringLiteral("The sound file's folder and name are longer than %1 characters.|"
                                      "Choose a sound in a shorter folder.")
                           .arg(kSoundSize),
                       QStringLiteral("Error!"), Icon::Exclamation);
            control("Sound").select();
            return false;
        }
        r.set(ALA::SOUND, sound);
        const int dot = int(sound.lastIndexOf(u'.'));
        const int sep = lastSeparator(sound);
        // Only a .wav sound that has a folder becomes the new default, with the folder stored
        // without its final separator. For "snd/ding.wav", Sound_Path becomes "snd" and Sound_File
        // becomes "ding.wav", and both are also written to the Paths section of the program's
        // settings file.
        if (dot >= 0 && sound.mid(dot + 1).compare(u"WAV", Qt::CaseInsensitive) == 0 && sep >= 0) {
            Sound_Path = sound.left(sep);
            Sound_File = sound.mid(sep + 1);
            writeIni(SettingsFile::programFile(), QStringLiteral("Paths"), QStringLiteral("Sound_Path"), Sound_Path);
            writeIni(SettingsFile::programFile(), QStringLiteral("Paths"), QStringLiteral("Sound_File"), Sound_File);
        }
        return true;
    }

    void tearDown() override
    {
        // AlarmsChanged is increased and CopyRequested cleared before the base tear-down.
        ++AlarmsChanged;
        CopyRequested = 0;
        RecordForm::tearDown();
    }

    // weekday_ is bound to the Weekday string. soundFile_ and soundFolder_ hold the sound picked
    // in the combo, with the folder keeping its trailing separator. sounds_ holds the name and
    // folder of each combo row. copy_ is true when the record was primed as a copy.
    QString weekday_;
    QString soundFile_, soundFolder_;
    std::vector<std::pair<QString, QString>> sounds_;
    bool copy_ = false;
};

} // namespace

int32_t CheckAlarmDate(int32_t date, int32_t today)
{
    // max is applied last, so if today falls after kLastAlarmDay the result is today.
    return std::max(std::min(date, kLastAlarmDay), today);
}

int32_t CheckAlarmTime(int32_t date, int32_t time, int32_t today, int32_t now)
{
    // Example: with date equal to today, now 3600001 and time 3601001, the time is raised to now +
    // 18000 = 3618001. Then 3618001 / 6000 rounds to 603, so the result is 603 × 6000 + 1 =
    // 3618001. On other days only the clamp and the rounding apply.
    int64_t t = std::clamp<int64_t>(time, kLowTime, kHighTime);
    if (date == today)
        t = std::max<int64_t>(t, int64_t(now) + 18000);
    t = std::llround(double(t) / kMinute) * kMinute + 1;
    return int32_t(std::min<int64_t>(t, kEndOfDay));
}

int32_t CheckWarningTime(int32_t date, int32_t time, int32_t warning, const QString& kind, int32_t today, int32_t now)
{
    int64_t w = std::clamp<int64_t>(warning, kLowTime, kHighTime);
    // A message alarm's window opens a further 62 seconds earlier. Counted
    // from today, so that an advance reaching back over midnight is held too.
    const int64_t lead = kind.trimmed() == u"M" ? kMessageLead : 0;
    const int64_t at = int64_t(date - today) * kDay + time - lead;
    // The warning is shortened in 30-second steps until the window opens at least 30 seconds after
    // now. Example: today, time 3618001, a message alarm, now 3600001 and warning 36001. Then at =
    // 3611801, and w must be at most 8800, so ten steps give 6001. If no step is enough, w ends at
    // 0, and the result is 1.
    while (w > 0 && at - w < int64_t(now) + kThirtySeconds)
        w -= kThirtySeconds;
    w = std::max<int64_t>(w, 0);
    return int32_t(w / kMinute * kMinute + 1);
}

// The parameter is not used. Each call builds a new form.
std::unique_ptr<WindowController> makeUpdateVenAlarm(const QString&)
{
    return std::make_unique<UpdateVenAlarm>();
}

} // namespace ven
