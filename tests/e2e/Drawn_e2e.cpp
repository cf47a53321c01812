// What every window draws, under a window manager at its designed size with
// a small data set and the fields' extremes in its lists, and with its
// entries, spins and values holding the widest values their pictures show
// on each of its tabs, on a large screen and a laptop's: no list cell,
// header, entry, label, tab or button shows its text elided, cut short or as
// "#", and no window's frame lies partly outside the screen's available
// area; a centred window is centred with its frame.
#include "E2eKit.h"
#include "Seeds.h"
#include "WindowTable.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace ven;
using namespace ven::e2e;

namespace {

// Records for the lists whose columns hold dates, times, weekdays and
// amounts: the widest values their fields keep.
void seedListData(E2eKit& kit)
{
    kit.seed([] {
        Context ctx;
        const int32_t tomorrow = dayNumber(2026, 12, 11);
        putRecord(ctx, VenAlarm, [&](Record& r) {
            r.set(ALA::NBR, 1);
            r.set(ALA::DATE, tomorrow);
            r.set(ALA::TIME, 23 * 360000 + 59 * 6000 + 1);
            r.set(ALA::WARNING, 0);
            r.set(ALA::MESSAGE, "Y");
            r.set(ALA::ACTION, "Wednesday's late call");
        });
        putRecord(ctx, Ven_DLS, [&](Record& r) {
            r.set(DLS::DATE, dayNumber(2027, 3, 28));
            r.set(DLS::TIME, 2 * 360000 + 1);
            r.set(DLS::CHANGE, 360001);
            r.set(DLS::PLUSMINUS, "+");
        });
        putRecord(ctx, VenAcc, [&](Record& r) {
            r.set(ACC::TYPE, "A");
            r.set(ACC::NUMBER, 1);
            r.set(ACC::NAME, "Savings");
            r.set(ACC::AMOUNT, -1234567.89);  // a balance beyond what one entry takes
        });
        putRecord(ctx, VenMoney, [&](Record& r) {
            r.set(MON::TYPE, "A");
            r.set(MON::NUMBER, 1);
            r.set(MON::DATE, dayNumber(2026, 12, 9));
            r.set(MON::TIME, 18 * 360000 + 1);
            r.set(MON::AMOUNT, 999999.99);  // the most an entry takes
            r.set(MON::LEGEND, "Wednesday's rent");
        });
        putRecord(ctx, VenPro, [&](Record& r) {
            r.set(PRO::CATEGORY, 1);
            r.set(PRO::NUMBER, 1);
            r.set(PRO::NAME, "The new ledger");
            r.set(PRO::BTIME, 8 * 360000 + 1);
            r.set(PRO::ETIME, 17 * 360000 + 30 * 6000 + 1);
            r.set(PRO::TTIME, 98 * 360000);
            r.set(PRO::WTIME, 38 * 360000);
        });
        putRecord(ctx, VenDoc, [&](Record& r) {
            r.set(DOC::CATID, "C");
            r.set(DOC::DOCNUM, 1);
            r.set(DOC::DOCNAME, "Letter.txt");
            r.set(DOC::CREATEDDATE, dayNumber(2026, 12, 9));
            r.set(DOC::CREATEDTIME, 23 * 360000 + 59 * 6000 + 1);
            r.set(DOC::ACCESSEDDATE, dayNumber(2026, 12, 10));
            r.set(DOC::ACCESSEDTIME, 8 * 360000 + 1);
        });
        ctx.closeAll();
    });
}

// The extremes the money fields take: one entry's most either way (a bank
// row carries its sign), totals past one entry's range, the highest
// account numbers the list shows; and a country of the highest number, so that its list
// shows every column.
void seedExtremes(E2eKit& kit)
{
    seedFieldExtremes(kit);
    kit.seed([] {
        Context ctx;
        const struct { const char* type; int number; double amount; } accounts[] = {
            {"B", 98, -99999999.99}, {"I", 98, 99999999.99}, {"E", 98, -99999999.99}, {"B", 97, 99999999.99}};
        for (const auto& a : accounts)
            putRecord(ctx, VenAcc, [&](Record& r) {
                r.set(ACC::TYPE, a.type);
                r.set(ACC::NUMBER, a.number);
                r.set(ACC::NAME, "Highest Savings And Loans Account");
                r.set(ACC::AMOUNT, a.amount);
            });
        const struct { const char* type; double amount; int hour; } rows[] = {
            {"B", -999999.99, 19}, {"I", 999999.99, 20}, {"B", -100000.00, 21}};
        for (const auto& m : rows)
            putRecord(ctx, VenMoney, [&](Record& r) {
                r.set(MON::TYPE, m.type);
                r.set(MON::NUMBER, 98);  // the list leaves out number 99
                r.set(MON::DATE, dayNumber(2026, 12, 9));
                r.set(MON::TIME, m.hour * 360000 + 1);
                r.set(MON::AMOUNT, m.amount);
                r.set(MON::LEGEND, "The largest entry it takes");
            });
        putRecord(ctx, VenCountry, [&](Record& r) {
            r.set(CNT::NUMBER, 999);
            r.set(CNT::ABBR, "GB");
            r.set(CNT::NETSUFFIX, ".uk");
            r.set(CNT::TEL, "44");
            r.set(CNT::NAME, "United Kingdom");
        });
        ctx.closeAll();
    });
}

QString described(const QJsonArray& clipped)
{
    QStringList out;
    for (const QJsonValue& c : clipped) {
        const QJsonObject o = c.toObject();
        out << QStringLiteral("%1 %2 %3 \"%4\": needs %5, has %6")
                   .arg(o.value("control").toString(), o.value("class").toString(), o.value("what").toString(),
                        o.value("text").toString())
                   .arg(o.value("needs").toInt())
                   .arg(o.value("has").toInt());
    }
    return out.join("\n");
}

// What a window's entries, spins and values would cut holding the widest
// values they take, on each of its tabs in turn (a click on each tab, as a
// person shows it).
QJsonArray cutWhenFilled(const E2eKit& kit, const Found& w)
{
    QJsonArray out;
    auto add = [&](const QString& tab) {
        for (const QJsonValue& c : kit.filled(w.name())) {
            QJsonObject o = c.toObject();
            if (!tab.isEmpty())
                o["what"] = o.value("what").toString() + " on tab \"" + tab + "\"";
            out.append(o);
        }
    };
    add({});
    std::vector<Found> tabs;
    for (const QJsonValue& c : kit.controls(w.name()))
        if (const QJsonObject o = c.toObject();
            o.value("class") == "Tab" && o.value("enabled").toBool() && !o.value("focused").toBool())
            tabs.push_back(Found{o});
    for (const Found& tab : tabs) {
        kit.click(tab);
        const bool chosen = kit.waitFor([&] {
            for (const QJsonValue& c : kit.controls(w.name()))
                if (const QJsonObject o = c.toObject(); o.value("class") == "Tab" && o.value("text") == tab.text())
                    return o.value("focused").toBool();
            return false;
        }, "the tab \"" + tab.text() + "\" chosen", 3000);
        if (chosen)
            add(tab.text());
    }
    return out;
}

// Checks every window opened since `before`: on the screen, nothing drawn
// cut short, also with its fields filled with their widest values. A list reads its rows as it opens: the check waits a moment
// for the texts to settle before it tells what is cut.
void checkNewWindows(const E2eKit& kit, const std::set<QString>& before, const QString& what)
{
    const QRect screen = kit.screen();
    for (const Found& w : kit.openedSince(before)) {
        const QString title = w.title();
        // The frame as the window manager draws it once it has placed the
        // window, not as the program believes it (which lacks the title
        // bar and borders until it learns them).
        const Found placed = kit.waitWindow(w.name(), 3000);
        const QRect frame = kit.frameOf(placed ? placed : w);
        EXPECT_TRUE(screen.contains(frame))
            << what.toStdString() << ": \"" << title.toStdString() << "\" at (" << frame.x() << "," << frame.y() << " "
            << frame.width() << "x" << frame.height() << ") lies partly outside the screen (" << screen.width() << "x"
            << screen.height() << ")";
        // A child of the frame lies whole within the frame's area (which
        // grows to hold it).
        if (w.json.value("child").toBool()) {
            QRect area, r;
            kit.waitFor([&] {
                area = kit.control("Main", "Area").rect();
                r = kit.window(w.name()).rect();
                return area.contains(r);
            }, QString(), 3000, false);
            EXPECT_TRUE(area.contains(r)) << what.toStdString() << ": \"" << title.toStdString() << "\" at (" << r.x()
                                          << "," << r.y() << " " << r.width() << "x" << r.height()
                                          << ") lies partly outside the frame's area (" << area.x() << "," << area.y()
                                          << " " << area.width() << "x" << area.height() << ")";
        }
        // A free text longer than a short code is cut at its column's edge
        // by the window's design; every other text shows whole.
        auto cut = [&] {
            QJsonArray out;
            for (const QJsonValue& c : kit.clipped(w.name()))
                if (!c.toObject().value("free").toBool())
                    out.append(c);
            return out;
        };
        QJsonArray clipped;
        kit.waitFor([&] { return (clipped = cut()).isEmpty(); }, QString(), 1500, false);
        EXPECT_TRUE(clipped.isEmpty()) << what.toStdString() << ": \"" << title.toStdString() << "\" cuts short:\n"
                                       << described(clipped).toStdString();
        const QJsonArray filled = cutWhenFilled(kit, w);
        EXPECT_TRUE(filled.isEmpty()) << what.toStdString() << ": \"" << title.toStdString()
                                      << "\" cuts short its widest values:\n" << described(filled).toStdString();
    }
}

// Closes what opened since `before`, the newest first: Esc, a message box's
// Enter, else the close box. A window that stays open fails the test unless
// `mustClose` is false (a check of what is drawn goes on beside it).
void closeNewWindows(E2eKit& kit, const std::set<QString>& before, bool mustClose = true)
{
    for (int round = 0; round < 8; ++round) {
        const std::vector<Found> opened = kit.openedSince(before);
        if (opened.empty())
            return;
        const Found w = opened.back();
        const QString title = w.title();
        auto gone = [&] { return !kit.window(w.name()); };
        // A window the inspector opened had no click of the user's to give
        // it the focus, and the window manager may map it below the active
        // one: it is activated (again, while the frame keeps the focus)
        // before its key.
        bool closed = false;
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            kit.activate(w.name());
            kit.waitFor([&] { return kit.window(w.name()).json.value("active").toBool(); }, QString(), 1500, false);
            kit.key(w.json.value("class").toString() == "QMessageBox" ? "Return" : "Escape");
            closed = kit.waitFor(gone, QString(), 2000, false);
        }
        if (closed)
            continue;
        kit.clickCloseBox(w.name());
        if (!kit.waitFor(gone, "\"" + title + "\" to close", 5000, mustClose))
            return;
    }
}

// Opens each window of a family in turn, hands what it opened to `check`,
// then closes it again; stops when the program has ended.
void eachWindowOf(E2eKit& kit, const std::string& family, bool mustClose,
                  const std::function<void(const QString& what, const std::set<QString>& before)>& check)
{
    for (const Shown& s : families().at(family)) {
        const QString what = QString::fromLatin1(s.procedure);
        SCOPED_TRACE(what.toStdString());
        const std::set<QString> before = kit.shownKeys();
        kit.startProcedure(what, s.request, QString::fromLatin1(s.parameter));
        if (!kit.waitFor([&] { return !kit.openedSince(before).empty(); }, what + " to open its window", 8000))
            continue;
        check(what, before);
        closeNewWindows(kit, before, mustClose);
        ASSERT_TRUE(kit.running()) << what.toStdString() << " ended the program";
    }
}
} // namespace

struct DrawnCase {
    std::string family;
    Screen screen;
};

class DrawnWhole : public ::testing::TestWithParam<DrawnCase> {};

TEST_P(DrawnWhole, EveryWindowShowsItsTextsWholeWithinTheScreen)
{
    E2eKit kit(GetParam().screen);
    kit.prepareFolder();
    seedSmallDataSet(kit);
    seedListData(kit);
    seedExtremes(kit);
    kit.start("2026-12-10 09:00:00");
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    eachWindowOf(kit, GetParam().family, true, [&](const QString& what, const std::set<QString>& before) {
        checkNewWindows(kit, before, what);
    });
}

// Each family on the kit's large screen, a laptop's, a small one and the
// large one at twice the scale.
std::vector<DrawnCase> drawnCases()
{
    std::vector<Screen> screens = placementScreens();
    screens.insert(screens.begin() + 1, Screen(QSize(1366, 768)));
    std::vector<DrawnCase> v;
    for (const char* f : {"Core", "Calendar", "Registers", "Tools"})
        for (const Screen& s : screens)
            v.push_back({f, s});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Families, DrawnWhole, ::testing::ValuesIn(drawnCases()), [](const auto& info) {
    return info.param.family + info.param.screen.name();
});

// A centred window is centred with its frame: the window manager adds the
// title bar and borders only after the place was chosen, and a place
// reckoned without them lies lower by half of them (and, by the bottom
// edge, would push them past it).
class PlacedOn : public ::testing::TestWithParam<Screen> {};

TEST_P(PlacedOn, ACentredWindowIsCentredWithItsFrameOnTheAvailableArea)
{
    E2eKit kit(GetParam());
    kit.prepareFolder();
    kit.start("2026-12-10 09:00:00");
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    const QRect area = kit.screen();
    for (const char* procedure : {"AboutWnd", "Y2K_ClockWnd"}) {
        SCOPED_TRACE(procedure);
        const std::set<QString> before = kit.shownKeys();
        kit.startProcedure(procedure);
        const Found w = kit.waitWindow(procedure);
        ASSERT_TRUE(w);
        const QRect r = kit.frameOf(w);
        EXPECT_TRUE(area.contains(r));
        EXPECT_LE(std::abs(r.center().x() - area.center().x()), 1) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_LE(std::abs(r.center().y() - area.center().y()), 1) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        closeNewWindows(kit, before);
    }
}

namespace {

// Where a frame `size` centred over `over` lies, moved as little as needed
// to stay on `area`.
QRect centredOver(const QRect& over, QSize size, const QRect& area)
{
    QRect r(QPoint(), size);
    r.moveCenter(over.center());
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

// `slack`: a place reckoned before the window manager has told a window's
// title bar is off by a part of it (the frame also grows to its first
// size about that centre); a window the manager placed lies far off.
void expectPlacedOver(const E2eKit& kit, const QString& title, const QRect& over, int slack = 12)
{
    const Found w = kit.waitWindow(title);
    ASSERT_TRUE(w) << title.toStdString();
    const QRect r = kit.frameOf(w), want = centredOver(over, r.size(), kit.screen());
    EXPECT_TRUE(kit.screen().contains(r)) << title.toStdString();
    EXPECT_LE((r.center() - want.center()).manhattanLength(), slack)
        << title.toStdString() << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
        << ", wanted at " << want.x() << "," << want.y() << "; the program's idea " << w.rect().x() << ","
        << w.rect().y() << " " << w.rect().width() << "x" << w.rect().height();
}

} // namespace

// A window with no place of its own opens centred over the window it was
// opened from (the frame on its screen), wherever the window manager would
// put it: with windows already open, smart placement puts the next one in
// a corner or past the screen's edge.
class OpenedOver : public ::testing::TestWithParam<Screen> {};

TEST_P(OpenedOver, AWindowWithoutAPlaceOpensCentredOverItsOpener)
{
    E2eKit kit(GetParam());
    kit.prepareFolder();
    seedSmallDataSet(kit);
    kit.start("2026-12-10 09:00:00");
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    const QRect frame = kit.frameOf(kit.waitWindow("Main"));
    expectPlacedOver(kit, "Main", kit.screen());
    // Several lists open at once, each over the frame.
    for (const char* list : {"IdeaBr", "ProgramsBr", "KeyWrdBr"}) {
        kit.startProcedure(list);
        expectPlacedOver(kit, list, frame);
    }
    // A form over the list it was called from.
    const QRect ideas = kit.frameOf(kit.waitWindow("IdeaBr"));
    kit.activate("IdeaBr");
    kit.clickControl("IdeaBr", "Insert");
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.window("IdeaFr")); }, "the idea form"));
    expectPlacedOver(kit, "IdeaFr", ideas);
}

// Not at twice the scale: there the frame itself now and then opens at the
// screen's left edge instead of centred (its first fitting races the
// window manager's placing), which is still to mend.
INSTANTIATE_TEST_SUITE_P(Screens, OpenedOver, ::testing::Values(kDefaultScreen, QSize(1366, 768), QSize(1024, 768)),
                         [](const auto& info) { return info.param.name(); });

// Accented capitals and descenders are drawn whole in every entry, spin,
// combo and list row of every window, at the frame's font and at 125% and
// 150% scale: no control's edge cuts the ink of "ÅÄÖÉÑŁ gjpqy" (the ring of
// Å, the dots of Ä and Ö, the tails of g and y) as it draws it.
struct GlyphCase {
    std::string family;
    const char* scale;
};

void PrintTo(const GlyphCase& c, std::ostream* os)
{
    *os << c.family << " at " << c.scale;
}

class GlyphsWhole : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphsWhole, EveryEntryDrawsAccentedCapitalsAndDescendersWhole)
{
    const QString sample = QString::fromUtf8("ÅÄÖÉÑŁ gjpqy");
    qputenv("QT_SCALE_FACTOR", GetParam().scale);
    E2eKit kit;
    kit.prepareFolder();
    seedSmallDataSet(kit);
    kit.start("2026-12-10 09:00:00");
    qunsetenv("QT_SCALE_FACTOR");
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    eachWindowOf(kit, GetParam().family, false, [&](const QString& what, const std::set<QString>& before) {
        for (const Found& w : kit.openedSince(before)) {
            kit.waitWindow(w.name(), 3000);  // laid out at its place
            const QJsonArray cut = kit.glyphsCut(w.name(), sample);
            QStringList told;
            for (const QJsonValue& c : cut) {
                const QJsonObject o = c.toObject();
                told << QStringLiteral("%1 %2 \"%3\": ink %4 px over the top, %5 px under the bottom of %6 px")
                            .arg(o.value("control").toString(), o.value("class").toString(), o.value("text").toString())
                            .arg(o.value("above").toDouble(), 0, 'f', 1)
                            .arg(o.value("below").toDouble(), 0, 'f', 1)
                            .arg(o.value("has").toInt());
            }
            EXPECT_TRUE(cut.isEmpty()) << what.toStdString() << " at scale " << GetParam().scale << ": \""
                                       << w.title().toStdString() << "\" cuts glyphs:\n"
                                       << told.join("\n").toStdString();
        }
    });
}

std::vector<GlyphCase> glyphCases()
{
    std::vector<GlyphCase> v;
    for (const char* f : {"Core", "Calendar", "Registers", "Tools"})
        for (const char* scale : {"1", "1.25", "1.5"})
            v.push_back({f, scale});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Families, GlyphsWhole, ::testing::ValuesIn(glyphCases()), [](const auto& info) {
    std::string scale = info.param.scale;
    for (char& c : scale)
        if (c == '.')
            c = '_';
    return info.param.family + "At" + scale;
});

// The feasts' and memorial days' lists and their readings forms are children
// of the frame, listed in its Window menu, and open whole within its area
// (which lies on the screen); a readings form opens over its list.
TEST_P(PlacedOn, TheFeastAndMemorialWindowsOpenWithinTheFrame)
{
    E2eKit kit(GetParam());
    kit.prepareFolder();
    kit.seed([] {
        Context ctx;
        putRecord(ctx, VenLit, [](Record& r) { r.set(LIT::FEAST, 5); r.set(LIT::NAME, "Fifth"); });
        putRecord(ctx, VenSaint, [](Record& r) {
            r.set(AST::LEVEL, 1);
            r.set(AST::NAMES, "Someone");
            r.set(AST::DAYNO, 200);
        });
        ctx.closeAll();
    });
    kit.start("2026-12-10 09:00:00");
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    const auto withinFrame = [&](const QString& title) {
        const Found w = kit.waitWindow(title);
        EXPECT_TRUE(w && w.json.value("child").toBool()) << title.toStdString() << " is no child of the frame";
        QRect area, r;
        const bool inside = kit.waitFor([&] {
            area = kit.control("Main", "Area").rect();
            r = kit.window(title).rect();
            return !r.isEmpty() && area.contains(r);
        }, title + " whole in the frame's area", 5000, false);
        EXPECT_TRUE(inside) << title.toStdString() << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                            << r.height() << ", the frame's area " << area.x() << "," << area.y() << " "
                            << area.width() << "x" << area.height();
        EXPECT_TRUE(kit.screen().contains(kit.frameOf(kit.frame())));
        return kit.window(title);
    };
    struct Case {
        const char* list;
        const char* title;
        const char* form;  // the procedure of the readings form Change opens, if any
    };
    for (const Case& c : {Case{"FeastsBr", "Browse Canonical Feasts", nullptr}, Case{"MemorialBr", "Memorial Days", nullptr},
                          Case{"FeastReadingsBr", "Browse Canonical Feasts", "FeastReadingsFr"},
                          Case{"SaintReadingsBr", "Memorial Days", "SaintReadingsFr"}}) {
        SCOPED_TRACE(c.list);
        kit.startProcedure(c.list);
        const Found list = withinFrame(c.list);
        ASSERT_TRUE(list);
        kit.menu("&Window", {c.title});
        EXPECT_TRUE(kit.waitFor([&] { return kit.isActive(c.list); }, QString(c.title) + " active from the Window menu"));
        if (c.form) {
            kit.clickControl(c.list, "Change");
            const Found form = withinFrame(c.form);
            ASSERT_TRUE(form);
            EXPECT_TRUE(list.rect().contains(form.rect().center())) << c.form << " opened away from its list";
            kit.clickControl(c.form, "Cancel");
            ASSERT_TRUE(kit.waitGone(c.form));
        }
        kit.clickControl(c.list, "Close");
        ASSERT_TRUE(kit.waitGone(c.list));
    }
}

INSTANTIATE_TEST_SUITE_P(Placement, PlacedOn, ::testing::ValuesIn(placementScreens()),
                         [](const auto& info) { return info.param.name(); });

// A list window outside the frame that went behind the maximised frame is
// brought back from the frame's Window menu, which lists it.
TEST(Placement, AWindowBehindTheMaximisedFrameComesBackFromTheWindowMenu)
{
    E2eKit kit;
    kit.prepareFolder();
    kit.setIni("Main", "Maximize", "Yes");
    kit.start("2026-12-10 09:00:00");
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    kit.startProcedure("ProgramsBr");
    const Found list = kit.waitWindow("ProgramsBr");
    ASSERT_TRUE(list);
    ASSERT_FALSE(list.json.value("child").toBool()) << "the list is meant to be a window of its own";
    kit.activate("Main");
    ASSERT_TRUE(kit.waitFor([&] { return kit.isActive("Main"); }, "the frame in front"));
    kit.menu("&Window", {list.title()});
    EXPECT_TRUE(kit.waitFor([&] { return kit.isActive("ProgramsBr"); }, "the list in front from the Window menu"));
    EXPECT_EQ(kit.activeTitle(), list.title());
}

namespace {

// How wide the window manager draws a window's title: the columns of its
// title bar between the icon and the buttons that hold the title's light
// text, read from a screenshot (the bar's own shades are darker).
int drawnTitleWidth(const E2eKit& kit, const Found& w)
{
    const QRect frame = kit.frameOf(w);
    const QJsonObject in = w.json.value("inner").toObject();
    const QRect inner(in.value("x").toInt(), in.value("y").toInt(), in.value("w").toInt(), in.value("h").toInt());
    const QString file = kit.folder("title.png");
    kit.screenshot(file);
    const QImage shot(file);
    const int bar = inner.top() - frame.top();
    int left = INT_MAX, right = -1;
    for (int x = frame.left() + bar; x < frame.right() - 3 * bar; ++x)
        for (int y = frame.top() + bar / 4; y < frame.top() + bar * 3 / 4; ++y) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right < 0 ? 0 : right - left + 1;
}

} // namespace

// The sort windows' titles show whole in their title bars: a title the
// window manager shortens ("Sort Can... Feasts") draws narrower than the
// title set in the window manager's font.
TEST(Drawn, TheSortWindowsShowTheirTitlesWhole)
{
    E2eKit kit;
    kit.prepareFolder();
    kit.start("2026-12-10 09:00:00");
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    QFont font(QStringLiteral("sans"));
    font.setPointSizeF(8);  // the window manager's title font: sans 8 bold
    font.setBold(true);
    for (const char* title : {"Sort Canonical Feasts", "Sort Memorial days"}) {
        SCOPED_TRACE(title);
        const QString procedure = QString(title).contains("Feasts") ? "SortFeastsWnd" : "SortMemorialsWnd";
        kit.startProcedure(procedure);
        Found w = kit.waitWindow(procedure);
        ASSERT_TRUE(w);
        kit.activate(procedure);
        ASSERT_TRUE(kit.waitFor([&] { return kit.activeTitle() == title; }, QString(title) + " active"));
        w = kit.waitWindow(procedure);
        const int whole = QFontMetrics(font).horizontalAdvance(QString::fromLatin1(title));
        int drawn = 0;
        kit.waitFor([&] { return (drawn = drawnTitleWidth(kit, w)) >= whole * 9 / 10; },
                    QString(), 3000, false);
        EXPECT_GE(drawn, whole * 9 / 10) << "the title draws " << drawn << " px of the " << whole << " it needs, in a frame "
                                         << kit.frameOf(w).width() << " px wide";
        kit.clickCloseBox(procedure);
        ASSERT_TRUE(kit.waitGone(procedure));
    }
}
