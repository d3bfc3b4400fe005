#pragma once

namespace ui {

/// Registers "UIView", "UILabel", "UIImageView", "UIControl", "UIButton", "UITextView" and "UITextField"
/// with the properties storyboards set. Idempotent.
void registerUIKitClasses();

} // namespace ui
