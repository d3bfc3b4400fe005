#pragma once

namespace ui {

class ScrollView;

/// A subview that its scroll view places itself and tells when the user lets go of the content (a
/// refresh control). Main thread only.
class ScrollViewAccessory {
public:
    virtual ~ScrollViewAccessory() = default;
    /// The user let go of the content, before it settles.
    virtual void scrollViewDidEndDragging(ScrollView& scrollView) = 0;
    /// Places the accessory in the scroll view (on every layout of the scroll view).
    virtual void layoutInScrollView(const ScrollView& scrollView) = 0;
};

} // namespace ui
