/*
 * Starts a track with empty texts and the placeholder artwork.
 */
#include "radio/model/Track.h"

#include "platform/ui/ImageNamed.h"

Track::Track() : artworkImage(ui::imageNamed("albumArt")) {}
