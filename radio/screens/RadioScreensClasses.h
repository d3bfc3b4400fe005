#pragma once

/// Registers the screens and the station cell with their outlets, properties and actions, after the
/// platform's, the animation kit's, the image loader's, the styled controls' and the model's classes.
/// Idempotent.
void registerRadioScreensClasses();
