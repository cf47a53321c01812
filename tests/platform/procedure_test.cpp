// Procedure threads, calls, the single-instance rules, busy flags, posted
// events and window timers.
#include "Samples.h"

namespace ven::test {
namespace {

// Builds traits that differ from the defaults only in the single-instance rule, so each test below
// can vary just that rule.
ProcedureTraits rule(SingleRule r)
{
    ProcedureTraits t;
    t.single = r;
    return t;
}

// Starting 63 windows takes thread numbers 2 through 64 in order, so one more start has no number
// left. Closing thread 3 then frees exactly one number for the next start to reuse.
TEST(ProcedureThreads, NumbersTwoToSixtyFourThenTheStartFails)
{
    WindowKit kit;
    std::vector<int> numbers;
    for (int i = 0; i < 63; ++i)
        numbers.push_back(kit.start([] { return std::make_unique<SampleWnd>("Filler", ProcedureTraits{}); }));
    EXPECT_EQ(numbers.front(), 2);
    EXPECT_EQ(numbers.back(), 64);
    EXPECT_EQ(kit.openCount("Filler"), 63);
    // A return of 0 is how the start reports that no thread number was free.
    EXPECT_EQ(ven::start([] { return std::make_unique<SampleWnd>("Filler", ProcedureTraits{}); }), 0);

    // Each thread has its own file instances; an ended thread's number is free again.
    EXPECT_NE(&threadContext(2), &threadContext(3));
    // Finds the window running on thread 3 by scanning every open window, since the kit looks
    // windows up only by name and all 63 share the name "Filler".
    WindowController* third = nullptr;
    for (WindowController* w : WindowController::openWindows())
        if (w->thread() == 3)
            third = w;
    ASSERT_NE(third, nullptr);
    third->close(RequestCancelled);
    // The close finishes only after the event loop runs, so the thread check must come after the
    // settle.
    kit.settle();
    EXPECT_FALSE(threadRunning(3));
    // Numbers 2 and 4 to 64 are still taken, so 3 is the only number this start can get.
    EXPECT_EQ(kit.start([] { return std::make_unique<SampleWnd>("Again", ProcedureTraits{}); }), 3);
}

TEST(ProcedureCalls, CallerWaitsDisabledAndGetsTheResponse)
{
    WindowKit kit;
    kit.start([] { return std::make_unique<SampleWnd>("Caller", ProcedureTraits{}); });
    WindowController& caller = kit.window("Caller");
    // Putting the focus somewhere other than the first control lets the last check tell a restored
    // focus from a default one.
    kit.focus("Caller", "Count");  // not the window's first control
    uint8_t response = 0, requestSeen = 99;
    {
        // The scope makes the call run in the caller's thread context, so the callee shares the
        // caller's thread number instead of taking a new one.
        ThreadScope scope(caller.thread());
        auto callee = std::make_unique<SampleWnd>("Callee", ProcedureTraits{});
        WindowController* c = callee.get();
        ven::call(std::move(callee), ChangeRecord, [&](uint8_t r) { response = r; });
        // REQUEST is read before the settle, which shows the call sets it synchronously when the
        // callee is set up.
        requestSeen = c->REQUEST;
        EXPECT_EQ(c->thread(), caller.thread());  // the caller's context
    }
    kit.settle();
    EXPECT_EQ(requestSeen, ChangeRecord);
    EXPECT_EQ(CallRequest, NoRequest);  // consumed by the set-up
    // The caller stays disabled for as long as the callee is open; it is enabled again only after
    // the callee closes.
    EXPECT_FALSE(caller.window().outer()->isEnabled());
    kit.press("Callee", "Close");
    // Closing with the Close button answers RequestCancelled, both to the callback and in the
    // shared CallResponse.
    EXPECT_EQ(response, RequestCancelled);
    EXPECT_EQ(CallResponse, RequestCancelled);
    EXPECT_TRUE(caller.window().outer()->isEnabled());
    EXPECT_FALSE(kit.isOpen("Callee"));
    EXPECT_EQ(caller.window().focusedControl(), "Count");  // the focus is back where it was
}

TEST(SingleInstance, WindowRuleRestoresAndRaisesTheIconizedOne)
{
    WindowKit kit;
    const int first = kit.start([] { return std::make_unique<SampleWnd>("OneWnd", rule(SingleRule::Window)); });
    WindowController& w = kit.window("OneWnd");
    // Under the Window rule, Running and Thread, both keyed by the window's name, hold the first
    // instance's thread number.
    EXPECT_EQ(Running.get("OneWnd"), first);
    EXPECT_EQ(Thread.get("OneWnd"), first);
    w.setIconized(true);
    kit.settle();
    ASSERT_TRUE(w.iconized());
    auto* sample = static_cast<SampleWnd*>(&w);
    // The GainFocus count is taken before the second start, so the check below shows the first
    // instance was raised and given the focus.
    const int focusBefore = sample->events[Event::GainFocus];

    // The second start opens no new window; it restores the iconized first one instead.
    kit.start([] { return std::make_unique<SampleWnd>("OneWnd", rule(SingleRule::Window)); });
    EXPECT_EQ(kit.openCount("OneWnd"), 1);
    EXPECT_FALSE(w.iconized());
    EXPECT_GT(sample->events[Event::GainFocus], focusBefore);
    EXPECT_EQ(Running.get("OneWnd"), first);

    // Closing the only instance clears both flags back to 0.
    w.close(RequestCancelled);
    kit.settle();
    EXPECT_EQ(Running.get("OneWnd"), 0);
    EXPECT_EQ(Thread.get("OneWnd"), 0);
}

TEST(SingleInstance, LookupBesideTheOpenOneOpensAndLeavesTheFlag)
{
    WindowKit kit;
    const int first = kit.start([] { return std::make_unique<SampleWnd>("LookBr", rule(SingleRule::Window)); });
    uint8_t response = 0;
    // A SelectRecord call is a lookup, so it opens beside the running copy even though the Window
    // rule would otherwise allow only one.
    kit.call(std::make_unique<SampleWnd>("LookBr", rule(SingleRule::Window)), SelectRecord, &response);
    EXPECT_EQ(kit.openCount("LookBr"), 2);  // the lookup answers beside the open copy
    EXPECT_EQ(Running.get("LookBr"), first);
    kit.press("LookBr", "Close");
    EXPECT_EQ(response, RequestCancelled);
    EXPECT_EQ(kit.openCount("LookBr"), 1);
    EXPECT_EQ(Running.get("LookBr"), first);  // only the instance that set it clears it
    EXPECT_EQ(Thread.get("LookBr"), first);

    // A start from the menu still brings the open copy forward.
    kit.start([] { return std::make_unique<SampleWnd>("LookBr", rule(SingleRule::Window)); });
    EXPECT_EQ(kit.openCount("LookBr"), 1);
}

TEST(SingleInstance, SelfClosingSecondEndsWithoutRaisingTheFirst)
{
    WindowKit kit;
    // Under SelfClosing, a second start closes itself. It neither restores the first instance nor
    // sets a Thread flag.
    const int first = kit.start([] { return std::make_unique<SampleWnd>("MoneyLike", rule(SingleRule::SelfClosing)); });
    WindowController& w = kit.window("MoneyLike");
    w.setIconized(true);
    kit.settle();
    kit.start([] { return std::make_unique<SampleWnd>("MoneyLike", rule(SingleRule::SelfClosing)); });
    EXPECT_EQ(kit.openCount("MoneyLike"), 1);
    EXPECT_TRUE(w.iconized());
    EXPECT_EQ(Running.get("MoneyLike"), first);
    EXPECT_EQ(Thread.get("MoneyLike"), 0);  // this variant keeps no Thread: flag
}

TEST(SingleInstance, FormRuleKeepsTheThreadFlagFromSetUpToTearDown)
{
    WindowKit kit;
    // The Form rule sets Thread from set-up to tear-down but never sets Running.
    const int first = kit.start([] { return std::make_unique<SampleWnd>("OneFr", rule(SingleRule::Form)); });
    EXPECT_EQ(Thread.get("OneFr"), first);
    EXPECT_EQ(Running.get("OneFr"), 0);
    kit.start([] { return std::make_unique<SampleWnd>("OneFr", rule(SingleRule::Form)); });
    EXPECT_EQ(kit.openCount("OneFr"), 1);
    kit.press("OneFr", "Close");
    EXPECT_EQ(Thread.get("OneFr"), 0);
}

TEST(SingleInstance, TheTableNamesTheRulesOfThePart)
{
    // Each row names a part and the rule, wallpaper and placement that traitsOf must report for
    // it; the output names the failing part.
    const struct {
        const char* name;
        SingleRule rule;
        WallpaperKind wallpaper;
        bool placement;
    } cases[] = {
        {"NameBr", SingleRule::Window, WallpaperKind::Browse, true},
        {"DiaryFr", SingleRule::Form, WallpaperKind::Form, true},
        {"MoneyBr", SingleRule::SelfClosing, WallpaperKind::Browse, true},
        {"LoginWnd", SingleRule::SelfClosing, WallpaperKind::FixedStretched, true},
        {"AboutWnd", SingleRule::Window, WallpaperKind::None, false},
        {"Calendar", SingleRule::None, WallpaperKind::None, true},
        {"CloseVendrolix", SingleRule::None, WallpaperKind::Other, false},
    };
    for (const auto& c : cases) {
        const ProcedureTraits t = traitsOf(c.name);
        EXPECT_EQ(t.single, c.rule) << c.name;
        EXPECT_EQ(t.wallpaper, c.wallpaper) << c.name;
        EXPECT_EQ(t.keepsPlacement, c.placement) << c.name;
    }
    EXPECT_TRUE(traitsOf("DiarySel").runningHoldsFrame);
    EXPECT_STREQ(traitsOf("NotesFr").busy, "DailyNote");
    EXPECT_TRUE(traitsOf("IdeaFr").busyKeptSingle);
    EXPECT_EQ(traitsOf("ProjectBr").format, FormatWay::Single);
    EXPECT_TRUE(traitsOf("ProjectBr").formatInProgramPath);
    EXPECT_EQ(traitsOf("IdeaFr").formatList, 2);
}

TEST(BusyFlags, SetWhileOpenAndKeptSingleWhereTheTableSaysSo)
{
    WindowKit kit;
    // A plain busy flag holds 1 while its window is open and drops to 0 when the window closes.
    ProcedureTraits plain;
    plain.busy = "Shared";
    kit.start([plain] { return std::make_unique<SampleWnd>("PlainFr", plain); });
    EXPECT_EQ(Busy.get("Shared"), 1);
    EXPECT_TRUE(Busy.anySet());
    kit.press("PlainFr", "Close");
    EXPECT_EQ(Busy.get("Shared"), 0);

    // With busyKeptSingle, the flag holds the owner's thread number instead, and a second start is
    // refused while it is set.
    ProcedureTraits single;
    single.busy = "Single";
    single.busyKeptSingle = true;
    const int t = kit.start([single] { return std::make_unique<SampleWnd>("SingleFr", single); });
    EXPECT_EQ(Busy.get("Single"), t);
    kit.start([single] { return std::make_unique<SampleWnd>("SingleFr", single); });
    EXPECT_EQ(kit.openCount("SingleFr"), 1);
    EXPECT_EQ(Busy.get("Single"), t);
}

TEST(Events, PostedToAnotherThreadsWindowAndTheDiarySelectionHoldsOne)
{
    WindowKit kit;
    // With runningHoldsFrame set, Running holds 1 while the window is open instead of the thread
    // number, and still clears on close.
    ProcedureTraits sel = rule(SingleRule::Window);
    sel.runningHoldsFrame = true;
    const int t = kit.start([sel] { return std::make_unique<SampleWnd>("SelLike", sel); });
    EXPECT_EQ(Running.get("SelLike"), 1);
    auto& w = static_cast<SampleWnd&>(kit.window("SelLike"));
    const int before = w.events[Event::Resume];
    // The event is posted to whichever window runs on thread t; it is handled only once the loop
    // settles.
    postEvent(Event::Resume, t);
    kit.settle();
    EXPECT_EQ(w.events[Event::Resume], before + 1);
    // A posted CloseWindow closes the window the same way a user close would, clearing Running.
    postEvent(Event::CloseWindow, t);
    kit.settle();
    EXPECT_FALSE(kit.isOpen("SelLike"));
    EXPECT_EQ(Running.get("SelLike"), 0);
}

TEST(Events, TimerTicksInHundredthsOnTheFakeClock)
{
    WindowKit kit;
    kit.start([] { return std::make_unique<SampleWnd>("Ticker", ProcedureTraits{}); });
    auto& w = static_cast<SampleWnd&>(kit.window("Ticker"));
    // Timer periods are in hundredths of a second: 50 gives a tick every 0.5 s, so a 2000 ms wait
    // on the fake clock yields 4 ticks.
    w.setTimer(50);
    const QDateTime start = kit.clock().now();
    kit.wait(2000);
    EXPECT_EQ(w.events[Event::Timer], 4);
    EXPECT_EQ(start.msecsTo(kit.clock().now()), 2000);
    // A period of 0 stops the timer, so a further 2000 ms adds no ticks.
    w.setTimer(0);
    kit.wait(2000);
    EXPECT_EQ(w.events[Event::Timer], 4);

    // A timer declared with the window runs from its opening.
    static const WindowDef timed{.title = "Timed", .w = 60, .h = 30, .timer = 100, .controls = {}};
    // The timer of 100 (1 s) is declared in the WindowDef, so it runs from the moment the window
    // opens; a 3000 ms wait gives 3 ticks.
    struct Timed : WindowController {
        Timed() : WindowController("Timed", timed, ProcedureTraits{}) {}
        int ticks = 0;
        void windowEvent(Event e) override
        {
            // The bool comparison adds 1 only for Timer events. The base handler still runs for
            // every event.
            ticks += e == Event::Timer;
            WindowController::windowEvent(e);
        }
    };
    kit.start([] { return std::make_unique<Timed>(); });
    EXPECT_EQ(kit.window("Timed").timer(), 100);
    kit.wait(3000);
    EXPECT_EQ(static_cast<Timed&>(kit.window("Timed")).ticks, 3);
}

TEST(Events, AlertKeysReachTheWindowAndTheControl)
{
    WindowKit kit;
    kit.start([] { return std::make_unique<SampleWnd>("Keys", ProcedureTraits{}); });
    auto& w = static_cast<SampleWnd&>(kit.window("Keys"));
    // Only the armed key raises AlertKey, and only while the Name control is selected. F11 is not
    // armed, so the count stays at 1.
    w.armAlertKey(Qt::Key_F12);
    w.control("Name").select();
    kit.key("Keys", Qt::Key_F12, "Name");
    EXPECT_EQ(w.events[Event::AlertKey], 1);
    EXPECT_EQ(w.alertKey(), int(Qt::Key_F12));
    kit.key("Keys", Qt::Key_F11, "Name");
    EXPECT_EQ(w.events[Event::AlertKey], 1);
}

} // namespace
} // namespace ven::test
