#pragma once

namespace styled {

/// Registers "TransitionZoom", "TransitionManager", "LoadingView", "NSLayoutConstraint",
/// "KeyboardLayoutConstraint" and "SoundPlayer" with their properties and selectors (and the animatable
/// and platform views first). Idempotent.
void registerStyledTransitionClasses();

} // namespace styled
