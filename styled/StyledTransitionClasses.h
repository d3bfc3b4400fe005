#pragma once

namespace styled {

/// Registers "TransitionZoom", "TransitionManager", "LoadingView", "NSLayoutConstraint",
/// "KeyboardLayoutConstraint" and "SoundPlayer" with their properties and selectors (and the animatable
/// and platform views and the styled controls first), so that one call makes every styled class
/// reachable from a storyboard. Idempotent.
void registerStyledTransitionClasses();

} // namespace styled
