// The renumbering window and its two passes over the file in stored order.
#include "calendar/Renumbering.h"

#include "calendar/FeastRun.h"
#include "platform/ErrorReporter.h"

#include <map>

namespace ven {
namespace {

// Ten rows, one for each old number 0 to 9. The prompt shows the old number and the entry takes
// the new one.
const char* const kPrompts[] = {"0 ->", "1 ->", "2 ->", "3 ->", "4 ->", "5 ->", "6 ->", "7 ->", "8 ->", "9 ->"};
const char* const kEntries[] = {"New0", "New1", "New2", "New3", "New4", "New5", "New6", "New7", "New8", "New9"};
const char* const kTips[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};

// Built once per window name and kept in a static map, whose nodes do not move, so the returned
// reference stays valid. A second family with the same window name gets the first family's
// definition.
const WindowDef& renumberDef(const RenumberFamily& family)
{
    static std::map<QString, WindowDef> defs;
    auto [it, added] = defs.try_emplace(QString::fromUtf8(family.window));
    if (added) {
        WindowDef d{.title = family.title, .w = 117, .h = 142, .icon = "Calender.ico"};
        for (int k = 0; k < 10; ++k) {
            // Rows are 13 units apart: row 0 sits at y 6 and row 9 at y 123.
            const int y = 6 + 13 * k;
            d.controls.push_back({.name = kPrompts[k], .kind = Kind::Prompt, .text = kPrompts[k], .x = 10, .y = y + 1,
                                  .w = 24, .h = 10, .font = {.bold = true}});
            d.controls.push_back({.name = kEntries[k], .kind = Kind::Entry, .x = 36, .y = y, .w = 16, .h = 11,
                                  .picture = "n1", .tip = kTips[k]});
        }
        d.controls.push_back({.name = "OK", .kind = Kind::Button, .text = "&OK", .x = 68, .y = 6, .w = 43, .h = 14,
                              .flags = Default});
        d.controls.push_back({.name = "Cancel", .kind = Kind::Button, .text = "Cancel", .x = 68, .y = 24, .w = 43,
                              .h = 14, .closes = RequestCancelled});
        d.controls.push_back({.name = "Help", .kind = Kind::Button, .text = "Help", .x = 68, .y = 42, .w = 43, .h = 14,
                              .flags = HelpButton});
        it->second = std::move(d);
    }
    return it->second;
}

// One pass over every record in stored order, so that a changed key can
// neither bring a record round again nor skip one; each record is written
// back. The writes join the window's transaction.
class RenumberPass : public FeastRun {
public:
    // The two passes run different procedures under different titles; only pass 2 reads the
    // numbers.
    RenumberPass(const RenumberFamily& family, int pass, const NewNumbers& numbers)
        : FeastRun(QString::fromUtf8(pass == 1 ? family.firstPass : family.secondPass), family.file,
                   pass == 1 ? QStringLiteral("Sorting - First Pass") : QStringLiteral("Sorting - Second Pass"), true)
        , field_(family.field)
        , pass_(pass)
        , numbers_(numbers)
    {
        setKey(-1);
    }

protected:
    // Two passes let numbers be swapped without two records meeting on one value: pass 1 lifts
    // 0..9 to 10..19, and pass 2 maps 10+k to numbers_[k]. Example: with 0 to 1 and 1 to 0, a
    // record's 0 becomes 10 then 1, while 1 becomes 11 then 0.
    bool takeRecord(Record& r) override
    {
        const int64_t n = r.num(field_);
        if (pass_ == 1 && n < 10)
            r.set(field_, n + 10);
        else if (pass_ == 2 && n >= 10 && n < 20)
            r.set(field_, int64_t(numbers_[size_t(n - 10)]));
        // Every record is written back, changed or not. The first failed write stops the run and
        // marks it failed.
        if (Status st = primary().put(); !st) {
            errors().show(25, {.file = QStringLiteral("Process:View"), .errorText = st.errorText.isEmpty() ? st.text : st.errorText, .field = {}, .message = {}});
            failed_ = true;
            return false;
        }
        showProgress();
        return true;
    }

    // The closing response is what the RenumberWnd callback receives as this pass's result.
    void runEnded() override { close(failed_ ? RequestCancelled : RequestCompleted); }

private:
    uint16_t field_;
    int pass_;
    NewNumbers numbers_;
    bool failed_ = false;
};

class RenumberWnd : public WindowController {
public:
    explicit RenumberWnd(const RenumberFamily& family)
        : WindowController(QString::fromUtf8(family.window), renumberDef(family)), family_(family)
    {
        // Starts as the identity, so OK without edits maps every number 0 to 9 back to itself.
        for (uint8_t k = 0; k < 10; ++k)
            numbers_[k] = k;
    }

protected:
    bool setUp() override
    {
        if (!openFilesOrCancel({&family_.file}))
            return false;
        for (int k = 0; k < 10; ++k)
            window().bind(QString::fromUtf8(kEntries[k]), bindTo(numbers_[size_t(k)]));
        return true;
    }

    void accepted(const QString& c) override
    {
        if (c == QLatin1String("OK"))
            return renumber();
        WindowController::accepted(c);
    }

    void tearDown() override
    {
        // Closed however the run went, the flag does not outlive it.
        if (batch_) {
            batch_.reset();
            Busy["Renumbering"] = 0;
        }
    }

private:
    void renumber()
    {
        // The entries are read into numbers_ first, so the check sees what was typed.
        for (int k = 0; k < 10; ++k)
            window().update(QString::fromUtf8(kEntries[k]));
        // Each new number may be used only once. The first entry whose value repeats another's is
        // selected, and no pass runs.
        for (int k = 0; k < 10; ++k)
            for (int j = 0; j < 10; ++j)
                if (j != k && numbers_[size_t(j)] == numbers_[size_t(k)]) {
                    messageBox(QStringLiteral("Number Already in Use!"), QStringLiteral("Error"), Icon::Stop);
                    control(QString::fromUtf8(kEntries[k])).select();
                    return;
                }
        // One batch covers both passes, so a failure in either pass leaves nothing committed.
        batch_ = std::make_unique<WriteBatch>(file(family_.file));
        if (!batch_->isOpen()) {
            errors().show(batch_->status());
            batch_.reset();
            return;
        }
        // Busy marks the run as in progress until finishRun or tearDown clears it.
        Busy["Renumbering"] = 1;
        QPointer<RenumberWnd> self(this);
        // The second pass follows only a completed first pass; only a
        // completed second pass is committed.
        run(makeRenumberPass(family_, 1), [self](uint8_t first) {
            if (!self)
                return;
            if (first != RequestCompleted)
                return self->finishRun(false);
            run(makeRenumberPass(self->family_, 2, self->numbers_), [self](uint8_t second) {
                if (self)
                    self->finishRun(second == RequestCompleted);
            });
        });
    }

    void finishRun(bool completed)
    {
        if (completed) {
            if (Status st = batch_->commit(); !st)
                errors().show(25, {.file = QString::fromUtf8(family_.file.label), .errorText = st.errorText, .field = {}, .message = {}});
        }
        batch_.reset();  // rolls back what was not committed
        Busy["Renumbering"] = 0;
        close(completed ? RequestCompleted : RequestCancelled);
    }

    const RenumberFamily& family_;
    NewNumbers numbers_{};
    std::unique_ptr<WriteBatch> batch_;
};

} // namespace

std::unique_ptr<WindowController> makeRenumberWnd(const RenumberFamily& family)
{
    return std::make_unique<RenumberWnd>(family);
}

std::unique_ptr<WindowController> makeRenumberPass(const RenumberFamily& family, int pass, const NewNumbers& numbers)
{
    return std::make_unique<RenumberPass>(family, pass, numbers);
}

} // namespace ven
