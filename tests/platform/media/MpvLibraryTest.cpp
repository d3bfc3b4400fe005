/*
 * Proves that libmpv enters the process at the first play() and not earlier, by asking the dynamic
 * loader before and after that call.
 */
#include "platform/media/MpvLibrary.h"

#include "platform/foundation/URL.h"
#include "platform/media/StreamPlayer.h"

#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// RTLD_NOLOAD yields a handle only for a library that is already in the process, so asking never
// loads it; dlclose gives back the reference that dlopen added.
bool libmpvIsLoaded() {
    for (const char* name : {"libmpv.so.2", "libmpv.so.1"}) {
        if (void* library = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(library);
            return true;
        }
    }
    return false;
}

TEST(MpvLibraryTest, TheStreamPlayerLoadsLibmpvOnlyWhenItIsFirstAskedToPlay) {
    ::setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
    ASSERT_FALSE(libmpvIsLoaded()) << "the dynamic loader brought it in before main";
    const std::shared_ptr<media::StreamPlayer> player = media::StreamPlayer::shared();
    player->setVolume(0.5f);
    player->setContentURL(foundation::URL::withString("http://127.0.0.1:9/silence.mp3"));
    EXPECT_FALSE(libmpvIsLoaded()) << "made and set up, the player has asked for no stream yet";

    player->play();
    EXPECT_TRUE(libmpvIsLoaded());
    EXPECT_TRUE(media::MpvLibrary::load());
    player->stop();
}

} // namespace
