#pragma once

namespace styled {

/// Registers "StyledView", "StyledButton", "StyledImageView", "StyledLabel", "StyledTextView",
/// "StyledTextField" and "AutoTextView" with their styling properties by key. Registers the animatable
/// views first. Idempotent.
void registerStyledControlClasses();

} // namespace styled
