// A list as a person sees it positioned: the row the locator, End or Home
// reaches is drawn in view and highlighted.
#include "E2eKit.h"
#include "Seeds.h"

#include <gtest/gtest.h>

using namespace ven;
using namespace ven::e2e;

namespace {

constexpr int kLastName = 2;  // the list's column of last names

// The current row as the list draws it, with whether it lies whole inside
// the list; an empty object when the current row is not drawn at all.
QJsonObject currentRow(const E2eKit& kit, const QString& window, const QString& list)
{
    for (const QJsonValue& r : kit.rows(window, list))
        if (r.toObject().value("current").toBool())
            return r.toObject();
    return {};
}

::testing::AssertionResult shownHighlighted(const E2eKit& kit, const QString& window, const QString& lastName)
{
    QJsonObject row;
    kit.waitFor([&] {
        row = currentRow(kit, window, "List");
        return row.value("cells").toArray().at(kLastName).toString() == lastName;
    }, QString(), 5000, false);
    if (row.isEmpty())
        return ::testing::AssertionFailure() << "the current row is not in view";
    const QString shown = row.value("cells").toArray().at(kLastName).toString();
    if (shown != lastName)
        return ::testing::AssertionFailure() << "the current row shows \"" << shown.toStdString() << "\"";
    if (!row.value("selected").toBool())
        return ::testing::AssertionFailure() << "the current row is not highlighted";
    const Found list = kit.control(window, "List");
    const QJsonObject r = row.value("rect").toObject();
    const QRect drawn(r.value("x").toInt(), r.value("y").toInt(), r.value("w").toInt(), r.value("h").toInt());
    if (drawn.top() < list.rect().top() || drawn.bottom() > list.rect().bottom())
        return ::testing::AssertionFailure() << "the current row is drawn at y " << drawn.top() << ".." << drawn.bottom()
                                             << ", the list shows " << list.rect().top() << ".." << list.rect().bottom();
    return ::testing::AssertionSuccess();
}

// Starts the program on the folder seeded and opens the names list by its
// key, once it shows its rows.
void startAndOpenNames(E2eKit& kit)
{
    kit.start();
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    kit.activate("Main");
    kit.key("F4");
    ASSERT_TRUE(kit.waitWindow("Names Browse"));
    ASSERT_TRUE(kit.waitFor([&] { return !kit.rows("Names Browse", "List").isEmpty(); }, "the names listed"));
}

} // namespace

// With 2,000 names, the last-name locator, End and Home each bring their row
// into view highlighted, so that Change opens the record the user sees.
TEST(ListPositions, TheLocatedRowIsInViewAndHighlighted)
{
    E2eKit kit;
    kit.prepareFolder();
    kit.seed([] {
        Context ctx;
        for (int i = 1; i <= 2000; ++i)
            putRecord(ctx, VenNam, [&](Record& r) {
                r.set(NAM::FIRSTNAME, "Ann");
                r.set(NAM::LASTNAME, QStringLiteral("Last%1").arg(i, 4, 10, QChar('0')));
            });
        ctx.closeAll();
    });
    ASSERT_NO_FATAL_FAILURE(startAndOpenNames(kit));

    kit.clickControl("Names Browse", "LastLocator");
    ASSERT_TRUE(kit.waitFor([&] { return kit.focus().value("control").toString() == "LastLocator"; }, "the cursor in the locator"));
    kit.type("Last1500");
    ASSERT_TRUE(kit.waitFor([&] { return kit.control("Names Browse", "LastLocator").text() == "Last1500"; }, "the locator typed"));
    EXPECT_TRUE(shownHighlighted(kit, "Names Browse", "Last1500"));

    // End and Home in the list itself.
    const QJsonObject first = currentRow(kit, "Names Browse", "List");
    const QJsonObject r = first.value("rect").toObject();
    kit.click(QPoint(r.value("x").toInt() + 20, r.value("y").toInt() + r.value("h").toInt() / 2));
    kit.key("End");
    EXPECT_TRUE(shownHighlighted(kit, "Names Browse", "Last2000"));
    kit.key("Home");
    EXPECT_TRUE(shownHighlighted(kit, "Names Browse", "Last0001"));
    kit.key("Page_Down");
    kit.key("Page_Down");
    kit.key("Down");
    const QJsonObject down = currentRow(kit, "Names Browse", "List");
    EXPECT_TRUE(shownHighlighted(kit, "Names Browse", down.value("cells").toArray().at(kLastName).toString()));
}

// With 100,000 names the list's scroll bar stands for the whole file: its
// thumb dragged to the middle of its track with the mouse shows the names
// half-way through the order, and to the bottom the last ones.
TEST(ListPositions, TheScrollBarSpansAHundredThousandNames)
{
    constexpr int count = 100000;
    E2eKit kit;
    kit.prepareFolder();
    kit.seed([] {
        Context ctx;
        KeyedFile& f = ctx.file(VenNam);
        ASSERT_TRUE(f.open().ok());
        WriteBatch batch(f);
        for (int i = 1; i <= count; ++i) {
            f.primeRecord();
            f.rec().set(NAM::FIRSTNAME, "Ann");
            f.rec().set(NAM::LASTNAME, QStringLiteral("Last%1").arg(i, 6, 10, QChar('0')));
            ASSERT_TRUE(f.insert().ok());
        }
        ASSERT_TRUE(batch.commit().ok());
        ctx.closeAll();
    });
    ASSERT_NO_FATAL_FAILURE(startAndOpenNames(kit));
    auto shownNumbers = [&] {
        std::vector<int> n;
        for (const QJsonValue& r : kit.rows("Names Browse", "List"))
            n.push_back(r.toObject().value("cells").toArray().at(kLastName).toString().mid(4).toInt());
        return n;
    };
    Found bar;
    ASSERT_TRUE(kit.waitFor([&] { return bool(bar = kit.control("Names Browse", "PlaceBar")); }, "the list's scroll bar"));
    const QRect r = bar.rect();
    ASSERT_GT(r.height(), 4 * r.width());
    // The thumb held at `fromY` is dragged to `toY`.
    auto drag = [&](int fromY, int toY) {
        const int x = r.center().x();
        kit.display().run("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(fromY), "mousedown", "1"});
        for (const int y : {(fromY + toY) / 2, toY})
            kit.display().run("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y)});
        kit.display().run("xdotool", {"mouseup", "1"});
    };
    ASSERT_EQ(shownNumbers().front(), 1);
    // At the start the thumb lies just below the arrow at the top: dragged
    // past the bottom of its track, the last names.
    drag(r.top() + r.width() + 3, r.bottom() + 40);
    EXPECT_TRUE(kit.waitFor([&] { return shownNumbers().back() == count; }, "the last names shown", 5000, false))
        << "the last row shows " << shownNumbers().back();
    // Now just above the arrow at the bottom: dragged to the track's middle
    // (held a little above its bottom, a little before half-way).
    drag(r.bottom() - r.width() - 3, r.center().y());
    int top = 0;
    kit.waitFor([&] { return (top = shownNumbers().front()) < 60000; }, "the rows half-way", 5000, false);
    EXPECT_GT(top, count * 35 / 100);
    EXPECT_LT(top, count * 55 / 100);
    // The rows shown run on in order from there.
    const std::vector<int> mid = shownNumbers();
    for (size_t i = 1; i < mid.size(); ++i)
        EXPECT_EQ(mid[i], mid[i - 1] + 1);
}

// The alarm list's locator takes a date typed as the alarm form takes one,
// with or without separators, and Home goes back to the first alarm with
// the next date typed afresh.
TEST(ListPositions, TheAlarmListFindsATypedDate)
{
    E2eKit kit;
    kit.prepareFolder();
    const int32_t dates[] = {dayNumber(2026, 12, 11), dayNumber(2026, 12, 16), dayNumber(2026, 12, 20),
                             dayNumber(2027, 6, 25), dayNumber(2028, 1, 1)};
    kit.seed([&] {
        Context ctx;
        int nbr = 0;
        for (const int32_t d : dates)
            putRecord(ctx, VenAlarm, [&](Record& r) {
                r.set(ALA::NBR, ++nbr);
                r.set(ALA::DATE, d);
                r.set(ALA::TIME, timeValue(9, 0, 0));
                r.set(ALA::MESSAGE, "M");
                r.set(ALA::DOW, "N");
                r.set(ALA::ACTION, QStringLiteral("Alarm %1").arg(nbr));
            });
        ctx.closeAll();
    });
    kit.start();
    ASSERT_TRUE(kit.waitFor([&] { return bool(kit.frame()); }, "the frame"));
    kit.menu("&Vendrolix", {"Ala&rms"});
    ASSERT_TRUE(kit.waitWindow("AlarmsBr"));
    ASSERT_TRUE(kit.waitFor([&] { return kit.rows("AlarmsBr", "List").size() == 5; }, "the alarms listed"));
    constexpr int kNbr = 10;  // the list's column of alarm numbers
    const auto current = [&] {
        return currentRow(kit, "AlarmsBr", "List").value("cells").toArray().at(kNbr).toString().trimmed();
    };
    const QJsonObject r = currentRow(kit, "AlarmsBr", "List").value("rect").toObject();
    kit.click(QPoint(r.value("x").toInt() + 20, r.value("y").toInt() + r.value("h").toInt() / 2));
    ASSERT_TRUE(kit.waitFor([&] { return current() == "1"; }, "the first alarm current"));
    kit.type("16.12.2026");
    EXPECT_TRUE(kit.waitFor([&] { return current() == "2"; }, "the alarm of 16 December 2026", 5000, false))
        << current().toStdString();
    kit.key("Home");
    EXPECT_TRUE(kit.waitFor([&] { return current() == "1"; }, "the first alarm after Home", 5000, false))
        << current().toStdString();
    kit.type("25062027");
    EXPECT_TRUE(kit.waitFor([&] { return current() == "4"; }, "the alarm of 25 June 2027", 5000, false))
        << current().toStdString();
}
