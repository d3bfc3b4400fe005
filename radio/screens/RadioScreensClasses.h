#pragma once

/// Registers the screens, the station cell and "NSLayoutConstraint" with their outlets, properties and
/// actions, after the platform's, the animation kit's, the image loader's and the model's classes.
/// Idempotent.
void registerRadioScreensClasses();
