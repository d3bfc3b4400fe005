/*
 * Gives a new track its initial artwork; other members keep their defaults.
 */
#include "radio/model/Track.h"

#include "platform/ui/views/ImageNamed.h"

Track::Track() : artworkImage(ui::imageNamed("albumArt")) {}
