/*
 * Plays several launches of the player inside one process by making several lock objects over the
 * same folder. The first claim takes the lock, and a later one asks the holder to raise its
 * window. That request reaches the holder's callback through the main run loop, so the tests turn
 * the loop before they look at the result.
 */
#include "platform/services/InstanceLock.h"

#include "platform/dispatch/RunLoop.h"
#include "tests/platform/services/ServicesTestSupport.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using services::InstanceLock;
using Claim = services::InstanceLock::Claim;

// Each test gets a folder of its own, because the member is initialised anew with each fixture
// object. TearDown runs after the locks local to the test body are gone.
class InstanceLockTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string folder_ = servicestest::makeTemporaryDirectory();
};

TEST_F(InstanceLockTest, ALaterLaunchAsksTheHolderToRaiseItsWindow) {
    int raises = 0;
    bool onMainThread = false;
    // Declared after the variables its callback refers to, so it is destroyed before them.
    InstanceLock first(folder_);
    ASSERT_EQ(first.claim([&] {
        ++raises;
        onMainThread = dispatch::isMainThread();
    }),
              Claim::Taken);

    for (int launch = 1; launch <= 2; ++launch) {
        InstanceLock later(folder_);
        EXPECT_EQ(later.claim([] { ADD_FAILURE() << "a later launch was asked to raise"; }), Claim::Raised);
        // The request arrives some time after claim() has returned. Waiting for the exact count
        // shows that each launch raises the window once.
        EXPECT_TRUE(dispatch::RunLoop::main().runUntil([&] { return raises == launch; }, 5));
    }
    EXPECT_TRUE(onMainThread);
}

TEST_F(InstanceLockTest, TheLockGoesWithItsHolderAndWhatALostPlayerLeftDoesNotMatter) {
    {
        InstanceLock gone(folder_);
        ASSERT_EQ(gone.claim({}), Claim::Taken);
    }
    // The temporary object gives the lock up at the end of this statement, so the folder is free
    // for the next claim.
    EXPECT_EQ(InstanceLock(folder_).claim({}), Claim::Taken);

    // A player that was killed leaves its socket behind; the next one takes its place.
    std::ofstream(folder_ + "/zemo-wave.socket") << "left";
    bool raised = false;
    InstanceLock next(folder_);
    ASSERT_EQ(next.claim([&] { raised = true; }), Claim::Taken);
    // A raise that gets through shows that the holder replaced the leftover file with a working
    // socket.
    EXPECT_EQ(InstanceLock(folder_).claim({}), Claim::Raised);
    EXPECT_TRUE(dispatch::RunLoop::main().runUntil([&] { return raised; }, 5));
}

TEST_F(InstanceLockTest, AHolderThatDoesNotAnswerIsStillTheOnePlayer) {
    // Holds the lock and opens no socket, like a player stuck before it could.
    const int held = ::open((folder_ + "/zemo-wave.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    // flock belongs to the open file description, so this lock also shuts out a separate open
    // within the same process.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(InstanceLock(folder_).claim({}), Claim::HeldElsewhere);
    ::close(held);
}

TEST_F(InstanceLockTest, WithoutARuntimeFolderNothingIsKnown) {
    EXPECT_EQ(InstanceLock("").claim({}), Claim::Unavailable);
    // A missing folder is reported as unavailable.
    EXPECT_EQ(InstanceLock(folder_ + "/missing").claim({}), Claim::Unavailable);
}

} // namespace
