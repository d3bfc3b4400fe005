#pragma once

#include "platform/ui/views/View.h"

#include <memory>

namespace ui {

class AlertView;
class Control;
class ScrollView;
class TableView;
class ViewController;

/// The keys a desktop user moves around the screen that shows with: arrows, pages, Home and End scroll
/// its list (the arrows move a table's selection), Return opens the selected row or takes the focused
/// control, Escape goes back (dismisses a presented screen, pops a pushed one), Tab and Shift+Tab move a
/// focus ring through its controls. An alert on top takes Return (its default button) and Escape (its
/// cancel button) first. Main thread only.
class KeyboardNavigation {
public:
    /// Points an arrow key scrolls a view that has no rows.
    static constexpr float kLineStep = 40;

    /// Into the tree of `root` (held weakly); a ui::Window root gives the screens by its controllers.
    explicit KeyboardNavigation(const std::shared_ptr<View>& root);
    KeyboardNavigation(const KeyboardNavigation&) = delete;
    KeyboardNavigation& operator=(const KeyboardNavigation&) = delete;
    ~KeyboardNavigation();

    enum class Scroll { LineUp, LineDown, PageUp, PageDown, Home, End };
    void scroll(Scroll how);
    /// False when Return had nothing to do here (a text field may take it).
    bool returnPressed();
    void escapePressed();
    void moveFocus(bool forward);
    /// The control the ring is on; none once it went off screen or a touch took over.
    std::shared_ptr<Control> focusedControl() const;
    /// A touch or a new screen ends the keyboard's focus.
    void dropFocus();

    /// The view of the screen that shows: a shown alert, else the front presented screen's view, else the
    /// root controller's; the root without controllers.
    std::shared_ptr<View> frontView() const;
    /// The list the keys scroll: the front view's largest scroll view that can scroll.
    std::shared_ptr<ScrollView> frontScrollView() const;

private:
    std::shared_ptr<AlertView> shownAlert() const;
    std::shared_ptr<ViewController> frontController() const;
    void moveSelection(TableView& table, int step);
    void placeRing();

    std::weak_ptr<View> root_;
    std::weak_ptr<Control> focused_;
    std::shared_ptr<View> ring_;
};

} // namespace ui
