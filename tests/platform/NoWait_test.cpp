// The guard over code that must not wait for a person: a notice raised
// inside waits for nothing and shows once the stretch is done, a question
// is a fault, and so is any event loop that runs inside.
#include "platform/ErrorReporter.h"
#include "platform/NoWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ven;

namespace {

struct NoWaitTest : ::testing::Test {
    std::vector<MessageBoxRequest> boxes;
    NoWaitTest()
    {
        forgetNoWaitFaults();
        setMessageBoxHandler([this](const MessageBoxRequest& r) {
            boxes.push_back(r);
            return 1;
        });
    }
    ~NoWaitTest() override
    {
        setMessageBoxHandler({});
        forgetNoWaitFaults();
    }
};

TEST_F(NoWaitTest, ANoticeInsideShowsAfterwardsWithoutWaiting)
{
    {
        NoWaitScope outer("the heartbeat");
        {
            NoWaitScope inner("the scan");
            EXPECT_EQ(messageBox("The table cannot be read.", "Daylight Saving Time"), 1);
        }
        EXPECT_TRUE(boxes.empty()) << "shown only once the outermost stretch is done";
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Daylight Saving Time");
    EXPECT_FALSE(boxes[0].waits);
    EXPECT_TRUE(noWaitFaults().isEmpty());

    // Outside any stretch a box waits for its answer, as before.
    messageBox("Saved.");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].waits);
}

// Each way of waiting is a fault of the stretch, named with it; a question
// gets its default answer unseen.
TEST_F(NoWaitTest, AQuestionOrAnEventLoopInsideIsAFault)
{
    const std::vector<std::pair<const char*, std::function<void()>>> waits = {
        {"the question \"Data File Missing\" was asked",
         [] { EXPECT_EQ(messageBox("Make it again?", "Data File Missing", Icon::Question, "&Yes|&No", 2), 2); }},
        {"an event loop ran", [] { QCoreApplication::processEvents(); }},
        {"an event loop", [] {
             QEventLoop loop;
             QTimer::singleShot(10, &loop, &QEventLoop::quit);
             loop.exec();
         }},
    };
    for (const auto& [fault, wait] : waits) {
        SCOPED_TRACE(fault);
        forgetNoWaitFaults();
        {
            NoWaitScope scope("the frame's heartbeat");
            wait();
        }
        ASSERT_FALSE(noWaitFaults().isEmpty());
        EXPECT_TRUE(noWaitFaults()[0].startsWith(QStringLiteral("the frame's heartbeat waited: ") + fault))
            << noWaitFaults()[0].toStdString();
        // The same outside a stretch is no fault.
        forgetNoWaitFaults();
        QCoreApplication::processEvents();
        EXPECT_TRUE(noWaitFaults().isEmpty());
    }
    EXPECT_TRUE(boxes.empty()) << "the question was not shown";
}

} // namespace
