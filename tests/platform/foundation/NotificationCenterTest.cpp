/*
 * Exercises a notification center by registering callbacks, posting names with optional senders,
 * and counting what arrives. Registration hands back a token whose lifetime controls the observer,
 * so tests hold it in a local and drop it to unsubscribe. Observers given a null queue run inside
 * post on the posting thread, while those given a queue run later, so those tests must pump the
 * main run loop before checking counts.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/dispatch/RunLoop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace foundation {
namespace {

// Bounds each runUntil wait; the result is asserted, so a delivery that never comes fails the test
// instead of hanging it.
constexpr double kWatchdogSeconds = 10;

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter center;
    // Senders are opaque handles; the pointed-to values play no part in matching.
    std::shared_ptr<void> senderA = std::make_shared<int>(1);
    std::shared_ptr<void> senderB = std::make_shared<int>(2);
};

TEST_F(NotificationCenterTest, DeliversByNameOnThePostingThread) {
    std::vector<std::string> received;
    std::thread::id deliveredOn;
    // The token must stay in scope, since losing its last copy unsubscribes. It is declared after
    // the captured locals and therefore destroyed before them.
    auto token = center.addObserver("Changed", {}, nullptr, [&](const Notification& notification) {
        received.push_back(*notification.userInfo.find("value")->string());
        deliveredOn = std::this_thread::get_id();
    });
    center.post("Other");
    center.post("Changed", senderA, Dictionary{{"value", "first"}});
    // Joining at once orders the callback's writes before the checks below, so the vector and
    // thread id need no lock.
    std::thread([&] { center.post("Changed", {}, Dictionary{{"value", "second"}}); }).join();
    EXPECT_EQ(received, (std::vector<std::string>{"first", "second"}));
    EXPECT_NE(deliveredOn, std::this_thread::get_id());
}

TEST_F(NotificationCenterTest, MatchesTheSenderByIdentity) {
    struct Case {
        const char* name;
        std::shared_ptr<void> observed;
        std::shared_ptr<void> posted;
        bool delivered;
    };
    // An empty observed sender accepts every post, but an empty posted sender reaches only such
    // observers. The fourth row posts a separate int that also holds 1, which would match if
    // values were compared.
    const std::vector<Case> cases = {
        {"same sender", senderA, senderA, true},
        {"other sender", senderA, senderB, false},
        {"no sender posted", senderA, {}, false},
        {"equal value, other object", senderA, std::make_shared<int>(1), false},
        {"any sender, sender posted", {}, senderB, true},
        {"any sender, none posted", {}, {}, true},
    };
    for (const auto& testCase : cases) {
        int calls = 0;
        // Scoped to one iteration, so an earlier row's observer is gone before the next row posts
        // the same name.
        auto token =
            center.addObserver("Ping", testCase.observed, nullptr, [&](const Notification&) { ++calls; });
        center.post("Ping", testCase.posted);
        EXPECT_EQ(calls, testCase.delivered ? 1 : 0) << testCase.name;
    }
}

TEST_F(NotificationCenterTest, ObserverOfASenderThatIsGoneGetsNothing) {
    int calls = 0;
    std::weak_ptr<void> gone;
    // Declared outside the block so that the registration outlives its sender.
    NotificationCenter::Token token;
    {
        auto sender = std::make_shared<int>(3);
        gone = sender;
        token = center.addObserver("Ping", sender, nullptr, [&](const Notification&) { ++calls; });
    }
    // Proves that registering took no strong reference to the sender.
    ASSERT_TRUE(gone.expired());
    // A dead sender must not decay into the empty one that means any sender, or both of these
    // posts would be delivered.
    center.post("Ping", senderA);
    center.post("Ping");
    EXPECT_EQ(calls, 0);
}

TEST_F(NotificationCenterTest, DroppingTheLastTokenCopyRemovesTheObserver) {
    int calls = 0;
    auto token = center.addObserver("Ping", {}, nullptr, [&](const Notification&) { ++calls; });
    auto copy = token;
    token.reset();
    center.post("Ping");
    EXPECT_EQ(calls, 1);
    copy.reset();
    center.post("Ping");
    EXPECT_EQ(calls, 1);
}

TEST_F(NotificationCenterTest, RemoveObserverRemovesEvenWhileTokenCopiesRemain) {
    int calls = 0;
    auto token = center.addObserver("Ping", {}, nullptr, [&](const Notification&) { ++calls; });
    auto copy = token;
    // Explicit removal works on the registration itself, so the two live token copies do not keep
    // it going.
    center.removeObserver(token);
    center.post("Ping");
    EXPECT_EQ(calls, 0);

    NotificationCenter other;
    int otherCalls = 0;
    auto kept = center.addObserver("Ping", {}, nullptr, [&](const Notification&) { ++otherCalls; });
    // A token from another center, an unrelated pointer and null are all ignored: the observer
    // kept in the first center still gets its one call.
    other.removeObserver(kept);
    other.removeObserver(std::make_shared<int>(0));
    center.removeObserver(nullptr);
    center.post("Ping");
    EXPECT_EQ(otherCalls, 1);
}

TEST_F(NotificationCenterTest, AnObserverMayRemoveItselfWhileBeingCalled) {
    int selfCalls = 0;
    int otherCalls = 0;
    NotificationCenter::Token self;
    self = center.addObserver("Ping", {}, nullptr, [&](const Notification&) {
        ++selfCalls;
        // Drops the last handle from within the running callback. The center must tolerate its
        // observer list changing during a post, and the second observer still gets both posts.
        self.reset();
    });
    auto other = center.addObserver("Ping", {}, nullptr, [&](const Notification&) { ++otherCalls; });
    center.post("Ping");
    center.post("Ping");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 2);
}

TEST_F(NotificationCenterTest, AnObserverRemovedByAnEarlierOneIsNotCalled) {
    int laterCalls = 0;
    NotificationCenter::Token later;
    // Captures the variable by reference because it is still empty here. With delivery in
    // registration order, this callback drops the second observer in mid-post, so the center has
    // to check each one again just before calling it.
    auto earlier = center.addObserver("Ping", {}, nullptr, [&](const Notification&) { later.reset(); });
    later = center.addObserver("Ping", {}, nullptr, [&](const Notification&) { ++laterCalls; });
    center.post("Ping");
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(NotificationCenterTest, QueueObserversRunLaterOnTheirQueue) {
    int calls = 0;
    bool onMain = false;
    auto token = center.addObserver("Ping", {}, dispatch::mainQueue(), [&](const Notification&) {
        ++calls;
        onMain = dispatch::isMainThread();
    });
    // After the join the post has returned, yet the count is still zero because delivery only
    // waits on the main queue until the loop below runs it. That also lets calls and onMain be
    // plain variables.
    std::thread([&] { center.post("Ping"); }).join();
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return calls == 1; }, kWatchdogSeconds));
    EXPECT_TRUE(onMain);
}

TEST_F(NotificationCenterTest, QueuedDeliveryIsDroppedOnceTheObserverIsRemoved) {
    int calls = 0;
    auto token = center.addObserver("Ping", {}, dispatch::mainQueue(), [&](const Notification&) { ++calls; });
    center.post("Ping");
    // The delivery is already queued at this point, so removal has to be checked when it runs, not
    // only when it is posted. The short run afterwards gives a stale delivery its chance to show
    // up.
    token.reset();
    dispatch::RunLoop::main().runFor(0.02);
    EXPECT_EQ(calls, 0);
}

TEST_F(NotificationCenterTest, TokenMayOutliveItsCenter) {
    NotificationCenter::Token token;
    {
        NotificationCenter shortLived;
        token = shortLived.addObserver("Ping", {}, nullptr, [](const Notification&) {});
    }
    token.reset();
}

TEST_F(NotificationCenterTest, PostingFromManyThreadsWhileObserversComeAndGo) {
    constexpr int kThreads = 8;
    constexpr int kPosts = 500;
    std::atomic<int> steadyCalls{0};
    std::atomic<int> queuedCalls{0};
    auto steady = center.addObserver("Tick", {}, nullptr, [&](const Notification&) { ++steadyCalls; });
    auto serial = dispatch::makeSerialQueue("test.notifications");
    auto queued = center.addObserver("Tick", {}, serial, [&](const Notification&) { ++queuedCalls; });
    std::atomic<bool> posting{true};
    std::thread churn([&] {
        // Each pass registers two observers and drops them at the closing brace, so the list keeps
        // changing under the posters.
        while (posting) {
            auto passing = center.addObserver("Tick", {}, nullptr, [](const Notification&) {});
            auto passingQueued = center.addObserver("Tick", {}, serial, [](const Notification&) {});
        }
    });
    std::vector<std::thread> posters;
    for (int thread = 0; thread < kThreads; ++thread) {
        posters.emplace_back([&] {
            for (int index = 0; index < kPosts; ++index) {
                center.post("Tick");
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    // Cleared only after the posters are joined, so churn can overlap the whole posting phase.
    posting = false;
    churn.join();
    // Direct observers run inside post, so joining the posters is enough for an exact 8 * 500 =
    // 4000.
    EXPECT_EQ(steadyCalls.load(), kThreads * kPosts);
    std::atomic<bool> drained{false};
    // The marker queues behind every delivery already on the serial queue, then hops to the main
    // queue where the run loop can see it. Once drained is set, the queued count is final.
    serial->async([&] { dispatch::mainQueue()->async([&] { drained = true; }); });
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return drained.load(); }, kWatchdogSeconds));
    EXPECT_EQ(queuedCalls.load(), kThreads * kPosts);
}

TEST(DefaultNotificationCenterTest, IsOneSharedCenter) {
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    int calls = 0;
    // The default center is shared across the process, so the test uses a name of its own and lets
    // the token unsubscribe at scope end.
    auto token = NotificationCenter::defaultCenter().addObserver("DefaultCenterPing", {}, nullptr,
                                                                 [&](const Notification&) { ++calls; });
    NotificationCenter::defaultCenter().post("DefaultCenterPing");
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace foundation
