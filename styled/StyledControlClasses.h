#pragma once

namespace styled {

/// Registers "StyledView", "StyledButton", "StyledImageView", "StyledLabel", "StyledTextView",
/// "StyledTextField", "AutoTextView" and "StyledTabBarController" with their styling properties by key,
/// and gives every "UIViewController" the action "unwindToViewController:". Registers the animatable
/// views and the platform's controllers first. Idempotent.
void registerStyledControlClasses();

} // namespace styled
