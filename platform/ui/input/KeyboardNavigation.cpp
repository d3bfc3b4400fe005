/*
 * Turns navigation keys into scrolling, row selection, button actions, screen changes and a focus
 * ring. Every key starts from what is in front at that moment: a visible alert, else the last
 * loaded screen in the chain of presented controllers, else the root view. The tree is searched
 * afresh for each key, and only the focused control and the ring are remembered between keys. The
 * control is held weakly and checked again before use, because the screen may have changed since
 * the ring was placed. The ring is a plain view added to the root, so dropping the focus has to
 * take it out of the tree as well.
 */
#include "platform/ui/input/KeyboardNavigation.h"

#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/controls/RefreshControl.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TableView.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

constexpr float kRingOutset = 2;
constexpr float kRingWidth = 2;
constexpr float kRingCornerRadius = 4;

// Climbs from the view to `top`, and one hidden, transparent or non-interactive view on the way,
// `top` included, is enough to fail. A view that does not lie under `top` fails too, as the climb
// runs out of superviews; this is how controls of a covered screen are ruled out.
bool isShown(const View& view, const View& top) {
    for (const View* at = &view; at; at = at->superview().get()) {
        if (at->isHidden() || at->alpha() <= 0 || !at->isUserInteractionEnabled())
            return false;
        if (at == &top)
            return true;
    }
    return false;
}

bool takesTheFocus(const View& view) {
    auto control = dynamic_cast<const Control*>(&view);
    return control && control->isEnabled() && !dynamic_cast<const RefreshControl*>(control) &&
           !dynamic_cast<const Slider*>(control);
}

void collectControls(const ViewPtr& view, const View& top, std::vector<std::shared_ptr<Control>>& controls) {
    if (!isShown(*view, top))
        return;
    if (takesTheFocus(*view)) {
        controls.push_back(std::static_pointer_cast<Control>(view));
        // The search stops at a control that takes the focus, so controls nested inside it get no
        // stop of their own.
        return;
    }
    for (const ViewPtr& subview : view->subviews())
        collectControls(subview, top, controls);
}

void collectScrollViews(const ViewPtr& view, const View& top,
                        std::vector<std::shared_ptr<ScrollView>>& found) {
    if (!isShown(*view, top))
        return;
    if (auto scrollView = std::dynamic_pointer_cast<ScrollView>(view);
        scrollView && scrollView->isScrollEnabled())
        found.push_back(scrollView);
    // Unlike the search for controls, this one goes on inside a match, so nested scroll views are
    // candidates too.
    for (const ViewPtr& subview : view->subviews())
        collectScrollViews(subview, top, found);
}

float area(const graphics::Rect& rect) {
    return rect.width() * rect.height();
}

/// The row `step` rows after `from` (before it for a negative step), across sections, kept in the table.
std::optional<IndexPath> rowAfter(TableView& table, IndexPath from, int step) {
    // The rows are listed in section and row order, which the binary search below relies on. With
    // sections of 2 and 3 rows, (0, 1) is at index 1 and a step of 1 gives index 2, which is (1,
    // 0). From the last row, index 4, a step of 1 is clamped back to 4, so the selection stops at
    // the ends instead of wrapping.
    std::vector<IndexPath> rows;
    for (std::int64_t section = 0; section < table.numberOfSections(); ++section)
        for (std::int64_t row = 0; row < table.numberOfRowsInSection(section); ++row)
            rows.push_back({section, row});
    if (rows.empty())
        return std::nullopt;
    const auto at = std::lower_bound(rows.begin(), rows.end(), from);
    const auto index = std::clamp<std::ptrdiff_t>((at - rows.begin()) + step, 0,
                                                  static_cast<std::ptrdiff_t>(rows.size()) - 1);
    return rows[static_cast<std::size_t>(index)];
}

/// The least scroll that brings `rect` (content coordinates) into the bounds.
float scrollToShow(const ScrollView& scrollView, const graphics::Rect& rect) {
    const graphics::Rect shown = scrollView.bounds();
    if (rect.minY() < shown.minY())
        return rect.minY() - shown.minY();
    // The smaller distance wins, so a rectangle taller than the bounds is aligned by its top. With
    // 100 to 500 showing, a row from 450 to 530 scrolls by 30, while one from 200 to 800 scrolls
    // by 100, not 300.
    if (rect.maxY() > shown.maxY())
        return std::min(rect.maxY() - shown.maxY(), rect.minY() - shown.minY());
    return 0;
}

} // namespace

KeyboardNavigation::KeyboardNavigation(const std::shared_ptr<View>& root) : root_(root) {}

// The root shares ownership of the ring, so without this the ring would stay on screen after the
// navigation has gone.
KeyboardNavigation::~KeyboardNavigation() {
    dropFocus();
}

std::shared_ptr<AlertView> KeyboardNavigation::shownAlert() const {
    const std::shared_ptr<View> root = root_.lock();
    if (!root)
        return nullptr;
    const std::vector<ViewPtr>& subviews = root->subviews();
    // Later subviews lie above earlier ones, so going backwards finds the topmost alert first. The
    // focus ring may come after the alert, and the cast skips it.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto alert = std::dynamic_pointer_cast<AlertView>(*it); alert && alert->isVisible())
            return alert;
    }
    return nullptr;
}

std::shared_ptr<ViewController> KeyboardNavigation::frontController() const {
    auto window = std::dynamic_pointer_cast<Window>(root_.lock());
    if (!window)
        return nullptr;
    ViewControllerPtr front = window->rootViewController();
    while (front) {
        ViewControllerPtr presented = front->presentedViewController();
        // A controller that names itself as presented would keep the loop going forever, and one
        // whose view is not loaded has nothing on screen yet.
        if (!presented || presented == front || !presented->isViewLoaded())
            break;
        front = presented;
    }
    return front;
}

std::shared_ptr<View> KeyboardNavigation::frontView() const {
    if (std::shared_ptr<AlertView> alert = shownAlert())
        return alert;
    if (ViewControllerPtr front = frontController(); front && front->isViewLoaded())
        return front->view();
    return root_.lock();
}

std::shared_ptr<ScrollView> KeyboardNavigation::frontScrollView() const {
    const std::shared_ptr<View> front = frontView();
    if (!front)
        return nullptr;
    std::vector<std::shared_ptr<ScrollView>> found;
    collectScrollViews(front, *front, found);
    // Among equal areas the first one found wins, which is the outer one when scroll views are
    // nested. With none found the result is the end iterator, hence the check before it is
    // dereferenced.
    const auto largest = std::max_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return area(a->bounds()) < area(b->bounds());
    });
    return largest == found.end() ? nullptr : *largest;
}

void KeyboardNavigation::scroll(Scroll how) {
    const std::shared_ptr<ScrollView> scrollView = frontScrollView();
    if (!scrollView)
        return;
    auto table = std::dynamic_pointer_cast<TableView>(scrollView);
    if (table && (how == Scroll::LineUp || how == Scroll::LineDown)) {
        moveSelection(*table, how == Scroll::LineUp ? -1 : 1);
        return;
    }
    const float page = scrollView->bounds().height();
    // Longer than the content itself, so Home and End need not know the current offset: content of
    // 2000 in bounds of 500 gives a step of 2500.
    const float far = scrollView->contentSize().height + page;
    float delta = 0;
    switch (how) {
    case Scroll::LineUp:
        delta = -kLineStep;
        break;
    case Scroll::LineDown:
        delta = kLineStep;
        break;
    case Scroll::PageUp:
        delta = -page;
        break;
    case Scroll::PageDown:
        delta = page;
        break;
    case Scroll::Home:
        delta = -far;
        break;
    case Scroll::End:
        delta = far;
        break;
    }
    scrollView->scrollByWheel({0, delta});
}

void KeyboardNavigation::moveSelection(TableView& table, int step) {
    std::optional<IndexPath> target;
    if (std::optional<IndexPath> selected = table.indexPathForSelectedRow()) {
        target = rowAfter(table, *selected, step);
    } else {
        // The first move picks the first row in view.
        const std::vector<IndexPath> visible = table.indexPathsForVisibleRows();
        // The step is ignored for this first pick. With rows 44 high and the bounds starting at
        // 60, the row at 44 is cut off at the top and the row at 88 is chosen.
        const auto fullyShown = std::find_if(visible.begin(), visible.end(), [&table](const IndexPath& row) {
            return table.rectForRowAtIndexPath(row).minY() >= table.bounds().minY();
        });
        target = fullyShown != visible.end() ? std::optional(*fullyShown) : rowAfter(table, {}, 0);
    }
    if (!target)
        return;
    table.selectRowAtIndexPath(*target, false);
    if (const float delta = scrollToShow(table, table.rectForRowAtIndexPath(*target)); delta != 0)
        table.scrollByWheel({0, delta});
}

bool KeyboardNavigation::returnPressed() {
    if (std::shared_ptr<Control> control = focusedControl()) {
        // The focus is cleared before the action runs, since the action may change the screen and
        // the ring must not stay behind. The local pointer keeps the control alive meanwhile.
        dropFocus();
        if (auto toggle = std::dynamic_pointer_cast<Switch>(control))
            toggle->toggleFromInput();
        else
            control->sendActionsForControlEvents(ControlEvents::TouchUpInside);
        return true;
    }
    if (std::shared_ptr<AlertView> alert = shownAlert()) {
        // A negative index means there is no cancel button, and the first button then becomes the
        // default.
        const std::int64_t defaultButton = std::max<std::int64_t>(alert->cancelButtonIndex(), 0);
        if (std::shared_ptr<Button> button = alert->buttonAtIndex(defaultButton))
            button->sendActionsForControlEvents(ControlEvents::TouchUpInside);
        // The key counts as used even if no button was found, so Return does not reach the table
        // behind the alert.
        return true;
    }
    auto table = std::dynamic_pointer_cast<TableView>(frontScrollView());
    if (!table || !table->indexPathForSelectedRow())
        return false;
    table->selectRowFromInput(*table->indexPathForSelectedRow());
    return true;
}

void KeyboardNavigation::escapePressed() {
    dropFocus();
    if (std::shared_ptr<AlertView> alert = shownAlert()) {
        // Without a cancel button, an alert of one button has nothing else to choose.
        std::int64_t index = alert->cancelButtonIndex();
        if (index < 0 && alert->numberOfButtons() == 1)
            index = 0;
        if (std::shared_ptr<Button> button = alert->buttonAtIndex(index))
            button->sendActionsForControlEvents(ControlEvents::TouchUpInside);
        // Escape stops at the alert in every case and never closes the screen behind it.
        return;
    }
    const ViewControllerPtr front = frontController();
    if (!front)
        return;
    // Checked before the pop, so a presented navigation controller is dismissed whole, however
    // many screens it holds.
    if (front->presentingViewController()) {
        front->dismissViewControllerAnimated(true);
        return;
    }
    // The first screen of the stack is never popped.
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(front);
        navigation && navigation->viewControllers().size() > 1)
        navigation->popViewControllerAnimated(true);
}

void KeyboardNavigation::moveFocus(bool forward) {
    const std::shared_ptr<View> front = frontView();
    if (!front)
        return;
    std::vector<std::shared_ptr<Control>> controls;
    collectControls(front, *front, controls);
    if (controls.empty()) {
        dropFocus();
        return;
    }
    // Reading order: by rows from the top, then from the left.
    const auto origin = [&front](const std::shared_ptr<Control>& control) {
        return control->convertRectToView(control->bounds(), front).origin;
    };
    // Positions are compared in the front view's coordinates, as the controls may have different
    // superviews. The sort is stable, so controls with the same origin keep their tree order.
    std::stable_sort(controls.begin(), controls.end(), [&origin](const auto& a, const auto& b) {
        const graphics::Point pa = origin(a);
        const graphics::Point pb = origin(b);
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    const std::shared_ptr<Control> current = focusedControl();
    const auto at = std::find(controls.begin(), controls.end(), current);
    std::ptrdiff_t index = 0;
    const auto count = static_cast<std::ptrdiff_t>(controls.size());
    // Without a current control, Tab starts at the first and Shift+Tab at the last. Otherwise the
    // focus wraps around; adding `count` keeps the remainder from going negative, so going back
    // from index 0 of 3 gives (0 - 1 + 3) % 3 = 2.
    if (at == controls.end())
        index = forward ? 0 : count - 1;
    else
        index = ((at - controls.begin()) + (forward ? 1 : -1) + count) % count;
    focused_ = controls[static_cast<std::size_t>(index)];
    placeRing();
}

std::shared_ptr<Control> KeyboardNavigation::focusedControl() const {
    std::shared_ptr<Control> control = focused_.lock();
    const std::shared_ptr<View> front = frontView();
    // A control behind an alert that has since appeared no longer counts, because the front view
    // is now the alert.
    if (!control || !front || !isShown(*control, *front) || !control->isEnabled())
        return nullptr;
    return control;
}

void KeyboardNavigation::dropFocus() {
    focused_.reset();
    if (ring_) {
        ring_->removeFromSuperview();
        ring_.reset();
    }
}

void KeyboardNavigation::placeRing() {
    const std::shared_ptr<View> root = root_.lock();
    const std::shared_ptr<Control> control = focused_.lock();
    if (!root || !control)
        return;
    if (!ring_) {
        ring_ = View::create();
        ring_->setUserInteractionEnabled(false);
        ring_->layer()->setBorderWidth(kRingWidth);
        ring_->layer()->setBorderColor(graphics::Color::withRGBA(0, 122.0f / 255, 1));
        ring_->layer()->setCornerRadius(kRingCornerRadius);
    }
    // The negative inset grows the frame on every side: a control of 100 by 40 at (10, 20) gets a
    // ring of 104 by 44 at (8, 18).
    ring_->setFrame(control->convertRectToView(control->bounds(), root).insetBy(-kRingOutset, -kRingOutset));
    // Above everything, the alert included.
    root->addSubview(ring_);
}

} // namespace ui
