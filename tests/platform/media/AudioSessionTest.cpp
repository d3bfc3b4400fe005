/*
 * Checks which category names the shared audio session accepts and what it reports for the others.
 * The session is one object for the whole process, so a category set in one test is still there in
 * the next. A refused call must leave the current category alone and describe the problem through
 * the optional error pointer.
 */
#include "platform/media/AudioSession.h"

#include <gtest/gtest.h>

namespace {

using media::AudioSession;

TEST(AudioSessionTest, AcceptsEveryKnownCategory) {
    for (const char* category : {"AVAudioSessionCategoryPlayAndRecord", "AVAudioSessionCategoryPlayback",
                                 "AVAudioSessionCategoryAmbient", "AVAudioSessionCategorySoloAmbient",
                                 "AVAudioSessionCategoryRecord", "AVAudioSessionCategoryMultiRoute"}) {
        SCOPED_TRACE(category);
        // A fresh pointer for each round, so an error from an earlier category cannot be mistaken
        // for a new one.
        foundation::ErrorPtr error;
        EXPECT_TRUE(AudioSession::sharedInstance().setCategory(
            category, media::AudioSessionCategoryOptions::DefaultToSpeaker, &error));
        EXPECT_EQ(error, nullptr);
        EXPECT_EQ(AudioSession::sharedInstance().category(), category);
    }
    EXPECT_EQ(media::AudioSessionCategoryOptions::DefaultToSpeaker, 8u);
}

TEST(AudioSessionTest, RefusesAnUnknownCategoryAndKeepsTheCurrentOne) {
    AudioSession& session = AudioSession::sharedInstance();
    // Sets a known category first; the loop then compares against it after every refusal.
    ASSERT_TRUE(session.setCategory(media::kAudioSessionCategoryPlayback));
    // The last name differs from a valid one only in case, so matching has to be exact.
    for (const char* category : {"", "AVAudioSessionCategoryKaraoke", "avaudiosessioncategoryplayback"}) {
        SCOPED_TRACE(category);
        foundation::ErrorPtr error;
        EXPECT_FALSE(session.setCategory(category, 0, &error));
        // Stops here on null, because the next lines dereference the error.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->domain(), media::kAudioSessionErrorDomain);
        EXPECT_EQ(error->code(), media::kAudioSessionErrorCodeUnknownCategory);
        EXPECT_EQ(error->localizedDescription(),
                  std::string("Unknown audio session category \"") + category + "\"");
        EXPECT_EQ(session.category(), media::kAudioSessionCategoryPlayback);
    }
    EXPECT_FALSE(session.setCategory("nope")); // no error pointer: still refused, nothing written
}

} // namespace
