// The frame and the floating button on a large, a small and a scaled
// screen: the frame opens whole on the screen with its status bar's first
// zone whole, keeps its place on the screen from one scale factor to
// another, and the floating button answers the mouse wherever it is pointed at.
#include "E2eKit.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace ven::e2e;

namespace {

QString described(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The frame's own area (inside the window manager's title bar and borders)
// once the window manager has placed it, in the screen's pixels.
QRect frameInner(const E2eKit& kit)
{
    return rectOf(kit.waitWindow("Main").json.value("inner"));
}

} // namespace

class OnEveryScreen : public ::testing::TestWithParam<Screen> {};

// The frame's first size lies within the screen's available area with its
// title bar and borders; the status bar's first zone shows its text whole
// and the zones beside it keep a place within the frame, a folder too long
// for its zone whole in the zone's tip.
TEST_P(OnEveryScreen, TheFrameOpensWholeWithItsFirstZoneWhole)
{
    E2eKit kit(GetParam());
    const QString deep = kit.folder("Documents/Personal Organiser/Vendrolix Data Folder");
    ASSERT_TRUE(QDir().mkpath(deep));
    kit.useFolder(deep);
    kit.prepareFolder();
    kit.startPrepared();
    ASSERT_TRUE(kit.waitFor([&] { return kit.control("Main", "Zone1").text() == "DLS/STD Time Missing!"; },
                            "the warning in zone 1"));
    const QRect screen = kit.screen();
    QRect frame;
    EXPECT_TRUE(kit.waitFor([&] { return screen.contains(frame = kit.frameOf(kit.waitWindow("Main", 3000))); }, QString(), 5000, false))
        << "the frame " << described(frame).toStdString() << " lies partly outside the screen " << described(screen).toStdString();
    const Found z1 = kit.control("Main", "Zone1");
    EXPECT_FALSE(z1.json.value("clipped").toBool()) << "zone 1 is cut: " << z1.rect().width() << " px";
    const QRect inner = frameInner(kit);
    for (const char* zone : {"Zone1", "Zone2", "Zone3", "Zone4", "Zone7"}) {
        const QRect r = kit.control("Main", zone).rect();
        EXPECT_TRUE(inner.contains(r) && r.width() > 0) << zone << " at " << described(r).toStdString() << " in the frame "
                                                       << described(inner).toStdString();
    }
    const Found z4 = kit.control("Main", "Zone4");
    EXPECT_EQ(z4.text(), deep);
    if (z4.json.value("clipped").toBool())
        EXPECT_EQ(z4.json.value("tip").toString(), deep);
}

INSTANTIATE_TEST_SUITE_P(Screens, OnEveryScreen, ::testing::ValuesIn(placementScreens()),
                         [](const auto& info) { return info.param.name(); });

// The frame's place kept at twice the scale comes back where it was on the
// screen at scale 1, and again at the next start.
TEST(ScreenScale, TheFramesPlaceKeptAtTwiceTheScaleComesBackWhereItWas)
{
    E2eKit scaled(Screen(kDefaultScreen, 2));
    scaled.prepareFolder();
    scaled.startPrepared();
    const QRect atTwice = frameInner(scaled);
    scaled.menu("&File", {"E&xit"});
    scaled.expectOrderlyEnd();

    E2eKit plain;
    plain.useFolder(scaled.folder());
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        plain.startPrepared();
        const QRect atOne = frameInner(plain);
        // A place in the program's pixels at twice the scale is rounded to
        // an even screen pixel.
        EXPECT_LE((atOne.topLeft() - atTwice.topLeft()).manhattanLength(), 2)
            << described(atOne).toStdString() << " was " << described(atTwice).toStdString();
        EXPECT_LE(std::abs(atOne.width() - atTwice.width()) + std::abs(atOne.height() - atTwice.height()), 2)
            << described(atOne).toStdString() << " was " << described(atTwice).toStdString();
        plain.menu("&File", {"E&xit"});
        plain.expectOrderlyEnd();
    }
}

// Pointed at anywhere, the floating button answers: it escapes the mouse
// or, caught, closes, and the frame comes back.
TEST(ScreenScale, TheFloatingButtonAnswersTheMouseAllOver)
{
    E2eKit kit;
    kit.prepareFolder();
    kit.startPrepared();
    kit.key("alt+F8");
    ASSERT_TRUE(kit.waitWindow("ButtonWnd"));
    // Its corners in turn, the right ones first.
    const QPoint inset[] = {{-3, -3}, {-3, 3}, {3, -3}, {3, 3}};
    bool closed = false;
    for (int attempt = 0; attempt < 20 && !closed; ++attempt) {
        const Found button = kit.waitWindow("ButtonWnd", 3000);
        if (!button)
            break;
        const QRect r = button.rect();
        const QPoint d = inset[attempt % 4];
        const QPoint at(d.x() < 0 ? r.right() + d.x() : r.left() + d.x(), d.y() < 0 ? r.bottom() + d.y() : r.top() + d.y());
        kit.click(at);
        const bool answered = kit.waitFor([&] {
            const Found now = kit.window("ButtonWnd");
            closed = !now;
            return closed || now.rect() != r;
        }, QString(), 2000, false);
        ASSERT_TRUE(answered) << "a click at " << at.x() << "," << at.y() << " on the button at " << described(r).toStdString()
                              << " went unanswered";
    }
    EXPECT_TRUE(closed) << "the button never let itself be caught";
    EXPECT_TRUE(kit.waitFor([&] {
        const Found f = kit.frame();
        return f && !f.json.value("minimized").toBool();
    }, "the frame back"));
}
