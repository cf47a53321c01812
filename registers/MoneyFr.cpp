/*
 * Enters a new money transaction: a date, time and total, the account the money comes from, the
 * account it goes to, an amount and a legend. Each Ok checks the form, records the amount against
 * the To account as a part and takes it off the total. While something is left, the form locks the
 * date, time, total, From account and Cancel, so further parts can go to other To accounts. When
 * the total reaches zero, all parts are posted together through postTransaction, and a failed post
 * reopens the last part. Change and Delete requests are refused, and closing is refused while a
 * split is open.
 */
#include "registers/MoneyFr.h"

#include "core/DateHelpers.h"
#include "core/Globals.h"
#include "core/Money.h"
#include "data/Dictionary.h"
#include "platform/BrowseList.h"
#include "platform/DateField.h"
#include "platform/ErrorReporter.h"
#include "platform/Picture.h"
#include "registers/AccSelBr.h"
#include "registers/AccountsBr.h"
#include "registers/Ledger.h"

#include <QLineEdit>

#include <optional>

namespace ven {
namespace {

// Text colour of the account names and the weekday.
constexpr uint32_t kNavy = 0x000080;
// The range the Date spin accepts and fault() checks. A date below kFirstDate also shows no
// weekday.
constexpr int32_t kFirstDate = 5, kLastDate = 109211;
// Upper end of the Time spin, of its step keys and of the time check in fault().
constexpr int32_t kLastTime = 8640000;
// Shift 5, Alt 10 minutes, Ctrl an hour, within the day.
const StepKeys kMoneyTimeKeys{.shift = 30000, .alt = 60000, .ctrl = 360000, .snap = 0, .cap = kLastTime};

#define ACCOUNT_ROW(Side, Y)                                                                                             \
    {.name = Side "Type", .kind = Kind::Option, .text = "Account", .x = 8, .y = Y - 1, .w = 150, .h = 22, .parent = "Tab"}, \
    {.name = Side "Expense", .kind = Kind::Radio, .text = " Expense", .x = 14, .y = Y + 8, .w = 46, .h = 10,            \
     .parent = Side "Type", .use = "E"},                                                                                  \
    {.name = Side "Income", .kind = Kind::Radio, .text = " Income", .x = 62, .y = Y + 8, .w = 44, .h = 10,              \
     .parent = Side "Type", .use = "I"},                                                                                  \
    {.name = Side "Bank", .kind = Kind::Radio, .text = " Bank", .x = 108, .y = Y + 8, .w = 40, .h = 10,                 \
     .parent = Side "Type", .use = "B"},                                                                                  \
    {.name = Side "Lookup", .kind = Kind::Button, .x = 162, .y = Y + 5, .w = 14, .h = 14, .parent = "Tab",             \
     .icon = "WizFind.ico"},                                                                                              \
    {.name = Side "Number", .kind = Kind::Entry, .x = 178, .y = Y + 6, .w = 20, .h = 12, .parent = "Tab",              \
     .picture = "n02B", .tip = Side " Account Number", .flags = Required | AlignRight},                                  \
    {.name = Side "Name", .kind = Kind::String, .x = 202, .y = Y + 8, .w = 106, .h = 10, .parent = "Tab",              \
     .picture = "s30", .font = {.bold = true}, .color = kNavy}

// The Direction image has no picture here; renewDirection sets it from the To side's type.
const WindowDef kMoneyFrDef{
    .title = "Adding a Transaction",
    .w = 317,
    .h = 117,
    .icon = "Money.ico",
    .controls = {
        {.name = "Sheet", .kind = Kind::Sheet, .x = 4, .y = 4, .w = 309, .h = 92},
        {.name = "Tab", .kind = Kind::Tab, .text = "Transaction", .parent = "Sheet"},
        {.name = "DatePrompt", .kind = Kind::Prompt, .text = "Date:", .x = 8, .y = 21, .w = 20, .h = 10, .parent = "Tab"},
        {.name = "Date", .kind = Kind::Spin, .x = 30, .y = 20, .w = 54, .h = 12, .parent = "Tab", .picture = "D06-B",
         .tip = "Transaction Date\nDouble Click for\nCalendar", .low = kFirstDate, .high = kLastDate},
        {.name = "Weekday", .kind = Kind::String, .x = 88, .y = 21, .w = 46, .h = 10, .parent = "Tab", .picture = "s9",
         .font = {.bold = true}, .color = kNavy},
        {.name = "TimePrompt", .kind = Kind::Prompt, .text = "Time:", .x = 138, .y = 21, .w = 20, .h = 10, .parent = "Tab"},
        {.name = "Time", .kind = Kind::Spin, .x = 160, .y = 20, .w = 38, .h = 12, .parent = "Tab", .picture = "T01.B",
         .tip = "Transaction Time", .low = 1, .high = kLastTime, .step = 6000, .keys = &kMoneyTimeKeys},
        {.name = "TotalPrompt", .kind = Kind::Prompt, .text = "Total Amount:", .x = 204, .y = 21, .w = 50, .h = 10,
         .parent = "Tab"},
        {.name = "Total", .kind = Kind::Entry, .x = 256, .y = 20, .w = 52, .h = 12, .parent = "Tab", .picture = "n10.2B",
         .flags = AlignRight},
        ACCOUNT_ROW("From", 34),
        ACCOUNT_ROW("To", 55),
        {.name = "AmountPrompt", .kind = Kind::Prompt, .text = "Amount:", .x = 8, .y = 80, .w = 30, .h = 10, .parent = "Tab"},
        {.name = "Amount", .kind = Kind::Entry, .x = 40, .y = 79, .w = 52, .h = 12, .parent = "Tab", .picture = "n10.2B",
         .tip = "Amount", .flags = Required | AlignRight},
        {.name = "LegendPrompt", .kind = Kind::Prompt, .text = "Legend:", .x = 98, .y = 80, .w = 28, .h = 10, .parent = "Tab"},
        {.name = "Legend", .kind = Kind::Entry, .x = 128, .y = 79, .w = 150, .h = 12, .parent = "Tab", .picture = "s30",
         .tip = "Description", .flags = Required | Capitalize},
        {.name = "Direction", .kind = Kind::Image, .x = 286, .y = 76, .w = 16, .h = 16, .parent = "Tab"},
        {.name = "Accounts", .kind = Kind::Button, .text = "Accounts", .x = 4, .y = 100, .w = 52, .h = 14,
         .icon = "Money.ico"},
        {.name = "Ok", .kind = Kind::Button, .text = "Ok", .x = 185, .y = 100, .w = 40, .h = 14, .flags = Default},
        {.name = "Cancel", .kind = Kind::Button, .text = "Cancel", .x = 229, .y = 100, .w = 40, .h = 14,
         .closes = RequestCancelled},
        {.name = "Help", .kind = Kind::Button, .text = "Help", .x = 273, .y = 100, .w = 40, .h = 14, .flags = HelpButton},
    }};

#undef ACCOUNT_ROW

class MoneyFr : public WindowController {
public:
    MoneyFr() : WindowController(QStringLiteral("MoneyFr"), kMoneyFrDef) { helpTopic = QStringLiteral("MoneyFr"); }

protected:
    bool setUp() override
    {
        takeInsertPrepared(file(VenMoney));
        // Only adding is served: a change or delete request shows its error and closes as
        // cancelled.
        if (REQUEST == ChangeRecord || REQUEST == DeleteRecord) {
            errors().show(REQUEST == ChangeRecord ? 38 : 12);
            RESPONSE = RequestCancelled;
            return false;
        }
        // Without both the accounts file and the money file the form can neither look up names nor
        // post, so it cancels.
        if (!openFile(VenAcc) || !openFile(VenMoney)) {
            RESPONSE = RequestCancelled;
            return false;
        }
        Window& w = window();
        w.bind(QStringLiteral("Time"), bindTo(time_));
        w.bind(QStringLiteral("Weekday"), bindTo(weekday_));
        w.bind(QStringLiteral("Total"), bindCents(total_));
        w.bind(QStringLiteral("Amount"), bindCents(amount_));
        w.bind(QStringLiteral("Legend"), bindTo(legend_));
        // Each side binds its own prefixed Type, Number and Name controls to its members, so one
        // loop covers From and To.
        for (Side* s : {&from_, &to_}) {
            w.bind(s->control("Type"), bindTo(s->type));
            w.bind(s->control("Number"), bindTo(s->number));
            w.bind(s->control("Name"), bindTo(s->name));
        }
        // The Date control gets a calendar picker and writes date_.
        DateField::attach(*this, QStringLiteral("Date"), &date_, QStringLiteral("Select Date"));
        return true;
    }

    void windowEvent(Event e) override
    {
        if (e == Event::OpenWindow) {
            // Shows the bound values once the window is open and puts the cursor in Date.
            window().display();
            control(QStringLiteral("Date")).select();
        }
        WindowController::windowEvent(e);
    }

    void fieldEvent(const QString& c, FieldEvent e) override
    {
        // Before the base handling runs, the global AccType takes the type of the side whose
        // lookup or number is in use.
        if (c == u"FromLookup" || c == u"FromNumber")
            AccType = from_.type;
        else if (c == u"ToLookup" || c == u"ToNumber")
            AccType = to_.type;
        WindowController::fieldEvent(c, e);
        // After a Date change the weekday is renewed; a date below kFirstDate shows none. Changes
        // to the To side, Amount or Legend redraw the direction picture. The isOpen test keeps
        // both from running before the window is up.
        if (c == u"Date" && isOpen()) {
            weekday_ = date_ >= kFirstDate ? WeekdayName(date_) : QString();
            window().display(QStringLiteral("Weekday"));
        }
        if (isOpen() && (c == u"ToLookup" || c == u"ToNumber" || c == u"ToType" || c == u"Amount" || c == u"Legend"))
            renewDirection();
    }

    void accepted(const QString& c) override
    {
        // After a lookup the cursor moves on: from the From account to the To account's lookup,
        // and from the To account to Amount.
        if (c == u"FromLookup")
            lookup(from_, QStringLiteral("ToLookup"));
        else if (c == u"ToLookup")
            lookup(to_, QStringLiteral("Amount"));
        else if (c == u"FromNumber")
            numberAccepted(from_);
        else if (c == u"ToNumber")
            numberAccepted(to_);
        else if (c == u"FromType" || c == u"ToType")
            typeChosen(c == u"FromType" ? from_ : to_);
        else if (c == u"Total")
            totalAccepted();
        else if (c == u"Amount") {
            // An amount that is zero, negative or above what is left of the total keeps the cursor
            // in Amount; fault() refuses the same values at Ok.
            if (amount_ > total_ || amount_ <= 0)
                control(QStringLiteral("Amount")).select();
        } else if (c == u"Ok")
            ok();
        else if (c == u"Accounts")
            start([] { return makeAccountsBr(); });
        WindowController::accepted(c);
    }

    bool closeRequested() override
    {
        // A split is posted whole: it cannot be left with its parts open.
        if (const QString why = closeRefusal(); !why.isEmpty()) {
            // When endingUnasked() holds, no message is shown, but the close is still refused and
            // the cursor goes to the next To account.
            if (!endingUnasked())
                messageBox(why, window().title(), Icon::Exclamation);
            control(QStringLiteral("ToLookup")).select();
            return false;
        }
        return true;
    }

public:
    QString closeRefusal() const override
    {
        // There is no refusal before the first part, once nothing is left, or after a failed post,
        // which reopens Cancel so the split can be given up. With a total of 100.00 and 60.00 in
        // the first part, the refusal names 40.00.
        if (parts_.empty() || total_ <= 0 || postFailed_)
            return {};
        return QStringLiteral("The transaction is split, and %1 of its total is not posted yet: post it to the next "
                              "account with Ok.")
            .arg(formatCents(total_, u"n-14.2").trimmed());
    }

protected:

private:
    // One account side of the transaction. prefix builds the side's control names:
    // control("Number") on from_ gives "FromNumber".
    struct Side {
        const char* prefix;
        QString type = {};
        int32_t number = 0;
        QString name = {};
        // The unknown number whose picker was closed without a choice: it
        // is not offered again until the number or the type changes.
        std::optional<AccountId> declined = {};
        QString control(const char* what) const { return QString::fromUtf8(prefix) + QString::fromUtf8(what); }
        AccountId id() const { return {type.trimmed(), number}; }
    };

    // The account of a side's type and number; its name, or nullopt.
    std::optional<QString> accountName(const Side& s)
    {
        KeyedFile& acc = file(VenAcc);
        acc.rec().clear();
        acc.rec().set(ACC::TYPE, s.type.trimmed());
        acc.rec().set(ACC::NUMBER, int64_t(s.number));
        // An empty type, a number of zero or below, or an account that is not found all give
        // nullopt. The key is written into the account record before the test in every case.
        if (s.type.trimmed().isEmpty() || s.number <= 0 || !acc.get(ACC::ACCOUNT_KEY))
            return std::nullopt;
        return acc.rec().str(ACC::NAME).trimmed();
    }

    void lookup(Side& s, const QString& next)
    {
        Side* side = &s;
        // The picker is called with the side's number in the account record. On completion the
        // number and name are taken from that record, and the side's type stays as chosen. The
        // isOpen test drops the answer if the form closed in the meantime. A picker closed without
        // a choice leaves the side unchanged but still moves the cursor on.
        file(VenAcc).rec().set(ACC::NUMBER, int64_t(s.number));
        call(makeAccSelBr(), SelectRecord, [this, side, next](uint8_t response) {
            if (!isOpen())
                return;
            if (response == RequestCompleted) {
                const Record& a = file(VenAcc).rec();
                side->number = int32_t(a.num(ACC::NUMBER));
                side->name = a.str(ACC::NAME).trimmed();
            }
            window().display();
            control(next).select();
            renewDirection();
        });
    }

    void numberAccepted(Side& s)
    {
        // A known account takes its name and forgets any earlier decline. An unknown account opens
        // the picker unless it is the one last declined: if type E with number 7 is unknown and
        // the picker is closed, accepting 7 again does nothing, while 8 opens the picker. Closing
        // the picker without a choice clears the name, which fault() then reports, and returns the
        // cursor to the number.
        if (auto name = accountName(s)) {
            s.name = *name;
            s.declined.reset();
            window().display();
            return;
        }
        if (s.declined && s.declined->type == s.id().type && s.declined->number == s.id().number)
            return;
        Side* side = &s;
        call(makeAccSelBr(), SelectRecord, [this, side](uint8_t response) {
            if (!isOpen())
                return;
            if (response == RequestCompleted) {
                const Record& a = file(VenAcc).rec();
                side->number = int32_t(a.num(ACC::NUMBER));
                side->name = a.str(ACC::NAME).trimmed();
            } else {
                side->name.clear();
                side->declined = side->id();
                control(side->control("Number")).select();
            }
            window().display();
            renewDirection();
        });
    }

    // A side's type changed: its number names another account now.
    void typeChosen(Side& s)
    {
        // The name is blank when the new type and the number name no account. declined needs no
        // reset here, since it no longer matches the side's id.
        s.name = accountName(s).value_or(QString());
        window().display(s.control("Name"));
    }

    void totalAccepted()
    {
        // A positive total becomes both the whole and the first amount, so a single-part
        // transaction needs no amount typed. Any other total sends the cursor back to Total.
        if (total_ > 0) {
            whole_ = total_;
            amount_ = total_;
            window().display(QStringLiteral("Amount"));
            control(QStringLiteral("FromLookup")).select();
        } else {
            control(QStringLiteral("Total")).select();
        }
    }

    void renewDirection()
    {
        // With no To type chosen the picture stays as it is. An Expense side shows the down icon
        // and any other type the up icon, both read from the program folder.
        const QString t = to_.type.trimmed();
        if (t.isEmpty())
            return;
        control(QStringLiteral("Direction"))
            .setPicture(Program_Path + (t == u"E" ? QStringLiteral("/0dn.ico") : QStringLiteral("/0up.ico")));
    }

    // The checks of Ok in their order: the control that holds the fault and
    // what Ok tells of it.
    struct Fault {
        QString control, text;
    };
    std::optional<Fault> fault() const
    {
        // The checks run in this order and the first failure is reported, so the cursor lands on
        // the earliest control at fault. An account counts as chosen only when its name is filled,
        // which happens only when it is found or picked.
        if (date_ < kFirstDate || date_ > kLastDate)
            return Fault{QStringLiteral("Date"), QStringLiteral("Type the date of the transaction, from %1 to %2.")
                                                     .arg(formatDate(kFirstDate, u"D06-"), formatDate(kLastDate, u"D06-"))};
        if (time_ < 1 || time_ > kLastTime)
            return Fault{QStringLiteral("Time"), QStringLiteral("Type the time of the transaction.")};
        if (total_ <= 0)
            return Fault{QStringLiteral("Total"), QStringLiteral("Type the total amount of the transaction.")};
        if (to_.type.trimmed().isEmpty())
            return Fault{QStringLiteral("ToExpense"),
                         QStringLiteral("Choose the kind of account the money goes to: Expense, Income or Bank.")};
        if (to_.name.trimmed().isEmpty())
            return Fault{QStringLiteral("ToNumber"), QStringLiteral("Choose the account the money goes to.")};
        if (from_.type.trimmed().isEmpty())
            return Fault{QStringLiteral("FromExpense"),
                         QStringLiteral("Choose the kind of account the money comes from: Expense, Income or Bank.")};
        if (from_.name.trimmed().isEmpty())
            return Fault{QStringLiteral("FromNumber"), QStringLiteral("Choose the account the money comes from.")};
        if (legend_.trimmed().isEmpty())
            return Fault{QStringLiteral("Legend"), QStringLiteral("Type a legend for the transaction.")};
        if (amount_ > total_ || amount_ <= 0)
            return Fault{QStringLiteral("Amount"),
                         QStringLiteral("The amount must be more than 0 and at most %1, what is left of the total.")
                             .arg(formatCents(total_, u"n-14.2").trimmed())};
        return std::nullopt;
    }

    void ok()
    {
        Window& w = window();
        // Every bound, enabled control is read back from the screen, and the first one that will
        // not take its text stops Ok there. Controls locked during a split are disabled, so they
        // are skipped and keep their values.
        for (const QString& name : w.controlNames())
            if (w.isBound(name) && control(name).isEnabled() && !w.update(name)) {
                control(name).select();
                return;
            }
        // whole_ is set only before the first part, so it keeps the total as it was first entered.
        if (parts_.empty())
            whole_ = total_;
        if (const std::optional<Fault> f = fault()) {
            messageBox(f->text, window().title(), Icon::Exclamation);
            control(f->control).select();
            return;
        }
        // For example, a total of 100.00 with 60.00 to the first To account leaves 40.00, which
        // becomes the next amount and puts the form into a split. A second Ok with 40.00 to
        // another account brings the total to 0 and posts both parts with the same date, time,
        // From account and legend.
        parts_.push_back({to_.id(), amount_});
        total_ -= amount_;
        amount_ = total_;
        if (total_ > 0) {
            enterSplit();
            return;
        }
        Posting p{.date = date_, .time = time_, .from = from_.id(), .legend = legend_.trimmed(), .parts = parts_};
        int64_t stored = 0;
        const Status st = postTransaction(p, &stored);
        if (st) {
            // The list that called shows the transaction just stored.
            if (stored)
                file(VenMoney).getById(stored);
            close(RequestCompleted);
            return;
        }
        // Nothing was written: the last part is open again, and a split
        // may now be given up.
        messageBox(QStringLiteral("The transaction could not be posted, and nothing of it was written.\n\n%1")
                       .arg(st.text.isEmpty() ? st.errorText : st.text),
                   QStringLiteral("Adding a Transaction"), Icon::Exclamation);
        // The last part is taken back: its amount returns to the total and to Amount. If parts
        // remain, the split stays, Cancel is enabled and postFailed_ lets the form close. If none
        // remain, leaveSplit unlocks everything.
        amount_ = parts_.back().amount;
        total_ += amount_;
        parts_.pop_back();
        if (parts_.empty())
            leaveSplit();
        else
            postFailed_ = true, control(QStringLiteral("Cancel")).enable();
        w.display();
    }

    // The controls locked while a split is open: the date, time and total, the From account, both
    // sides' type choices and Cancel. The To account's number and lookup, Amount and Legend stay
    // free for the next part.
    static constexpr const char* kFixedInSplit[] = {"Date", "Time", "Total", "FromLookup", "FromType", "FromExpense",
                                                    "FromIncome", "FromBank", "ToType", "ToExpense", "ToIncome",
                                                    "ToBank", "Cancel"};

    void enterSplit()
    {
        for (const char* c : kFixedInSplit)
            control(QString::fromUtf8(c)).disable();
        // FromNumber is made read only rather than disabled, so it stays enabled and ok() still
        // reads it back on each Ok.
        if (auto* e = control(QStringLiteral("FromNumber")).as<QLineEdit>())
            e->setReadOnly(true);
        window().display();
        control(QStringLiteral("ToLookup")).select();
    }

    void leaveSplit()
    {
        for (const char* c : kFixedInSplit)
            control(QString::fromUtf8(c)).enable();
        if (auto* e = control(QStringLiteral("FromNumber")).as<QLineEdit>())
            e->setReadOnly(false);
        // Leaving the split also clears postFailed_, so closeRefusal again holds any later split
        // open.
        postFailed_ = false;
    }

    int32_t date_ = 0, time_ = 0;
    QString weekday_;
    // total_ is what is left to post, whole_ is the total before the first part, and amount_ is
    // the part being entered, all as Cents.
    Cents total_ = 0, whole_ = 0, amount_ = 0;
    Side from_{"From"}, to_{"To"};
    QString legend_;
    std::vector<Posting::Part> parts_;  // the parts entered, posted together when the total is reached
    // Set when a post fails while parts remain; it lifts the close refusal.
    bool postFailed_ = false;
};

} // namespace

std::unique_ptr<WindowController> makeMoneyFr(const QString&) { return std::make_unique<MoneyFr>(); }

} // namespace ven
