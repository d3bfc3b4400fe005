#pragma once

namespace ui {

/// Registers "UIScrollView", "UITableView", "UITableViewCell", "UIRefreshControl", "UISlider" and
/// "UISwitch" with the properties storyboards set (after registerUIKitClasses). Idempotent.
void registerUIKitTableClasses();

} // namespace ui
