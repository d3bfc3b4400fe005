#pragma once

namespace animation {

/// Registers the engine "Motion" and the animatable views "MotionView", "MotionLabel", "MotionButton",
/// "MotionImageView", "MotionTextField" and "MotionTextView" with their seventeen settings by key and their
/// operations. Registers the platform's view classes first. Idempotent.
void registerAnimationClasses();

} // namespace animation
