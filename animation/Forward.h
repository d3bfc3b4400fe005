/*
 * Forward declarations that let headers name these classes without including their full
 * definitions.
 */
#pragma once

namespace animation {

class Animatable;
class Motion;
class MotionAnimation;
class MotionButton;
class MotionImageView;
class MotionLabel;
class MotionTextField;
class MotionTextView;
class MotionView;
template <typename Base> class Motionable;

} // namespace animation
