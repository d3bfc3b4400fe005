#pragma once

#include "radio/model/Track.h"

/// What the now-playing screen tells the station list; each call gets a copy of the screen's track and
/// arrives on the main thread.
class NowPlayingViewControllerDelegate {
public:
    virtual ~NowPlayingViewControllerDelegate() = default;

    /// Stream metadata changed the title.
    virtual void nowPlayingTrackDidChange(Track track) = 0;
    /// Artwork has been applied.
    virtual void nowPlayingArtworkDidChange(Track track) = 0;
    /// Play or pause was pressed.
    virtual void nowPlayingPlaybackDidToggle(Track track) = 0;
};
