/*
 * Makes scroll views, table views, table cells and three controls reachable by string name through
 * the class registry. Each helper builds one class: its name and its parent's name, then setter
 * and getter lambdas for properties, setters for outlets, and named methods. The lambdas capture
 * nothing and forward to the C++ object they are given, so the helpers share no state. Control
 * enters through registerUIKitTableClasses, which runs the helpers under one flag, with
 * UIScrollView ahead of the UITableView that names it as parent. UIValueConversions.h supplies the
 * object forms of the colours, geometry and images used as property types.
 */
#include "platform/ui/storyboard/UIKitTableClasses.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/controls/RefreshControl.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/storyboard/UIKitClasses.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TableView.h"
#include "platform/ui/views/TableViewCell.h"

#include <mutex>

namespace ui {

namespace {

using foundation::ClassBuilder;
using foundation::RuntimeObjectPtr;
using graphics::Color;
using graphics::ImagePtr;
using std::int64_t;

// The strings are the keys that storyboards use, so they need not match the C++ accessor names:
// "scrollEnabled" reads through isScrollEnabled. Renaming a key breaks the storyboards that set
// it, while renaming an accessor only needs a change here. The delegate is an outlet with a setter
// alone, so it has no getter to read it back by name.
void registerScrollView() {
    ClassBuilder<ScrollView>("UIScrollView", "UIView")
        .property<graphics::Point>(
            "contentOffset", [](ScrollView& v, graphics::Point p) { v.setContentOffset(p); },
            [](const ScrollView& v) { return v.contentOffset(); })
        .property<graphics::Size>(
            "contentSize", [](ScrollView& v, graphics::Size s) { v.setContentSize(s); },
            [](const ScrollView& v) { return v.contentSize(); })
        .property<graphics::EdgeInsets>(
            "contentInset", [](ScrollView& v, const graphics::EdgeInsets& i) { v.setContentInset(i); },
            [](const ScrollView& v) { return v.contentInset(); })
        .property<bool>(
            "bounces", [](ScrollView& v, bool b) { v.setBounces(b); },
            [](const ScrollView& v) { return v.bounces(); })
        .property<bool>(
            "scrollEnabled", [](ScrollView& v, bool e) { v.setScrollEnabled(e); },
            [](const ScrollView& v) { return v.isScrollEnabled(); })
        .outlet<ScrollViewDelegate>(
            "delegate",
            [](ScrollView& v, const std::shared_ptr<ScrollViewDelegate>& d) { v.setDelegate(d); });
}

// Adds only what a table has beyond UIScrollView. The "delegate" outlet repeats a name that
// UIScrollView also registers, but with TableViewDelegate as its type, so its setter hands
// TableView a table delegate rather than a plain ScrollViewDelegate. The separator style travels
// as the integer value of its enumerator, which makes those numbers part of the storyboard format.
// The "reloadData" method receives an object argument and ignores it.
void registerTableView() {
    ClassBuilder<TableView>("UITableView", "UIScrollView")
        .property<float>(
            "rowHeight", [](TableView& v, float h) { v.setRowHeight(h); },
            [](const TableView& v) { return v.rowHeight(); })
        .property<int64_t>(
            "separatorStyle",
            [](TableView& v, int64_t s) { v.setSeparatorStyle(static_cast<TableViewCellSeparatorStyle>(s)); },
            [](const TableView& v) { return static_cast<int64_t>(v.separatorStyle()); })
        .property<Color>(
            "separatorColor", [](TableView& v, const Color& c) { v.setSeparatorColor(c); },
            [](const TableView& v) { return v.separatorColor(); })
        .property<bool>(
            "allowsSelection", [](TableView& v, bool a) { v.setAllowsSelection(a); },
            [](const TableView& v) { return v.allowsSelection(); })
        .outlet<View>("backgroundView", [](TableView& v, const ViewPtr& b) { v.setBackgroundView(b); })
        .outlet<TableViewDataSource>(
            "dataSource",
            [](TableView& v, const std::shared_ptr<TableViewDataSource>& d) { v.setDataSource(d); })
        .outlet<TableViewDelegate>(
            "delegate", [](TableView& v, const std::shared_ptr<TableViewDelegate>& d) { v.setDelegate(d); })
        .method("reloadData", [](TableView& v, const RuntimeObjectPtr&) { v.reloadData(); });
}

// The cell's parent is UIView, not the table, so nothing from UITableView's registration applies
// to it. "selected" and "highlighted" are separate flags with their own setters, and the two
// background views are separate outlets, so connecting one leaves the other setter uncalled.
void registerTableViewCell() {
    ClassBuilder<TableViewCell>("UITableViewCell", "UIView")
        .property<std::string>(
            "reuseIdentifier", [](TableViewCell& c, const std::string& i) { c.setReuseIdentifier(i); },
            [](const TableViewCell& c) { return c.reuseIdentifier(); })
        .property<int64_t>(
            "selectionStyle",
            [](TableViewCell& c, int64_t s) {
                // The enum is cast from the stored integer here and back to it in the getter.
                // Renumbering the enumerators would change what existing storyboards mean.
                c.setSelectionStyle(static_cast<TableViewCellSelectionStyle>(s));
            },
            [](const TableViewCell& c) { return static_cast<int64_t>(c.selectionStyle()); })
        .property<int64_t>(
            "accessoryType",
            [](TableViewCell& c, int64_t t) {
                // Same integer form as the selection style, so the order of these enumerators
                // matters to stored data too.
                c.setAccessoryType(static_cast<TableViewCellAccessoryType>(t));
            },
            [](const TableViewCell& c) { return static_cast<int64_t>(c.accessoryType()); })
        .property<bool>(
            "selected", [](TableViewCell& c, bool s) { c.setSelected(s); },
            [](const TableViewCell& c) { return c.isSelected(); })
        .property<bool>(
            "highlighted", [](TableViewCell& c, bool h) { c.setHighlighted(h); },
            [](const TableViewCell& c) { return c.isHighlighted(); })
        .outlet<View>("backgroundView", [](TableViewCell& c, const ViewPtr& v) { c.setBackgroundView(v); })
        .outlet<View>("selectedBackgroundView",
                      [](TableViewCell& c, const ViewPtr& v) { c.setSelectedBackgroundView(v); })
        .method("prepareForReuse", [](TableViewCell& c, const RuntimeObjectPtr&) { c.prepareForReuse(); });
}

// The title travels as plain text: the setter wraps the string in an AttributedString without
// attributes, and the getter returns only the characters. Reading a styled title and writing it
// back therefore drops its fonts and colours. Writing "refreshing" calls beginRefreshing or
// endRefreshing, the same calls that the two named methods make, so there is no second path that
// merely flips a flag.
void registerRefreshControl() {
    ClassBuilder<RefreshControl>("UIRefreshControl", "UIControl")
        .property<std::string>(
            "attributedTitle",
            [](RefreshControl& r, const std::string& t) { r.setAttributedTitle(AttributedString(t)); },
            [](const RefreshControl& r) {
                // The title may be absent, so it is tested before use. An absent title and an
                // empty one both read as "".
                return r.attributedTitle() ? r.attributedTitle()->string() : std::string();
            })
        .property<Color>(
            "tintColor", [](RefreshControl& r, const Color& c) { r.setTintColor(c); },
            [](const RefreshControl& r) { return r.tintColor(); })
        .property<bool>(
            "refreshing", [](RefreshControl& r, bool on) { on ? r.beginRefreshing() : r.endRefreshing(); },
            [](const RefreshControl& r) { return r.isRefreshing(); })
        .method("beginRefreshing", [](RefreshControl& r, const RuntimeObjectPtr&) { r.beginRefreshing(); })
        .method("endRefreshing", [](RefreshControl& r, const RuntimeObjectPtr&) { r.endRefreshing(); });
}

// The "thumbImage" key covers ControlState::Normal alone, for both setting and getting; images for
// other control states have no key here. The track tints are optional colours, so they can hold
// none, which is distinct from any real colour such as black or a fully transparent one.
void registerSlider() {
    ClassBuilder<Slider>("UISlider", "UIControl")
        .property<float>(
            "value", [](Slider& s, float v) { s.setValue(v); }, [](const Slider& s) { return s.value(); })
        .property<float>(
            "minimumValue", [](Slider& s, float v) { s.setMinimumValue(v); },
            [](const Slider& s) { return s.minimumValue(); })
        .property<float>(
            "maximumValue", [](Slider& s, float v) { s.setMaximumValue(v); },
            [](const Slider& s) { return s.maximumValue(); })
        .property<bool>(
            "continuous", [](Slider& s, bool c) { s.setContinuous(c); },
            [](const Slider& s) { return s.isContinuous(); })
        .property<ImagePtr>(
            "thumbImage", [](Slider& s, const ImagePtr& i) { s.setThumbImage(i, ControlState::Normal); },
            [](const Slider& s) { return s.thumbImageForState(ControlState::Normal); })
        .property<std::optional<Color>>(
            "minimumTrackTintColor",
            [](Slider& s, const std::optional<Color>& c) { s.setMinimumTrackTintColor(c); },
            [](const Slider& s) { return s.minimumTrackTintColor(); })
        .property<std::optional<Color>>(
            "maximumTrackTintColor",
            [](Slider& s, const std::optional<Color>& c) { s.setMaximumTrackTintColor(c); },
            [](const Slider& s) { return s.maximumTrackTintColor(); });
}

// The key is "on" although the getter is isOn. Both tints are optional, so a null object can stand
// for no tint through the ValueConversion for optional colours.
void registerSwitch() {
    ClassBuilder<Switch>("UISwitch", "UIControl")
        .property<bool>(
            "on", [](Switch& s, bool on) { s.setOn(on); }, [](const Switch& s) { return s.isOn(); })
        .property<std::optional<Color>>(
            "onTintColor", [](Switch& s, const std::optional<Color>& c) { s.setOnTintColor(c); },
            [](const Switch& s) { return s.onTintColor(); })
        .property<std::optional<Color>>(
            "thumbTintColor", [](Switch& s, const std::optional<Color>& c) { s.setThumbTintColor(c); },
            [](const Switch& s) { return s.thumbTintColor(); });
}

} // namespace

// The flag is shared by all callers: threads that arrive during the first run wait until it has
// finished, and later calls return at once. If a step throws, call_once leaves the flag unset and
// the next call starts again from the first step. Nothing called inside may call this function
// again, because re-entering call_once on the same flag can deadlock.
void registerUIKitTableClasses() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Runs first because the helpers below name parents that they do not register themselves,
        // such as UIView. Callers therefore need not call it beforehand.
        registerUIKitClasses();
        registerScrollView();
        // Must stay after registerScrollView, so that "UIScrollView" is registered before it is
        // named as a parent.
        registerTableView();
        registerTableViewCell();
        registerRefreshControl();
        registerSlider();
        registerSwitch();
    });
}

} // namespace ui
