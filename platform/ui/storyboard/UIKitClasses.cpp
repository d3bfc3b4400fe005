/*
 * Describes the basic view classes to the class registry, so that code holding only a name from a
 * document, such as "UILabel" and "text", can reach the matching C++ setter. Each function builds
 * one class entry from a class name, a base name and small lambdas that forward to the C++ object.
 * Properties common to a family are listed on the base entry alone: a button names UIControl,
 * which names UIView, and so "enabled" and "frame" are not repeated for it. The single public
 * function runs all the registrations once, with bases ahead of the classes that name them.
 */
#include "platform/ui/storyboard/UIKitClasses.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TextView.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/VisualEffectView.h"

#include <mutex>

namespace ui {

namespace {

using foundation::ClassBuilder;
using foundation::RuntimeObjectPtr;
using graphics::Color;
using graphics::ImagePtr;
using std::int64_t;

// The names registered here are the keys that documents use, so renaming one breaks the documents
// that contain it, even though the C++ still compiles. A getter may have another name than its
// key: "hidden" is read through isHidden and "userInteractionEnabled" through
// isUserInteractionEnabled.
void registerView() {
    // Enums and bit masks cross the registry as int64_t and are cast in both directions, so a
    // contentMode of 1 reaches the view as static_cast<ContentMode>(1) and reads back as 1. The
    // cast does no range check, which leaves it to the supplier of the number to give a real
    // enumerator. The background colour is optional in both directions, so a view without one can
    // be told from a view with some colour. The methods at the end share one signature with an
    // object argument; they take no input, so each lambda leaves that argument unnamed and unused.
    ClassBuilder<View>("UIView", "")
        .property<graphics::Rect>(
            "frame", [](View& v, const graphics::Rect& r) { v.setFrame(r); },
            [](const View& v) { return v.frame(); })
        .property<graphics::Rect>(
            "bounds", [](View& v, const graphics::Rect& r) { v.setBounds(r); },
            [](const View& v) { return v.bounds(); })
        .property<graphics::Point>(
            "center", [](View& v, graphics::Point p) { v.setCenter(p); },
            [](const View& v) { return v.center(); })
        .property<std::optional<Color>>(
            "backgroundColor", [](View& v, const std::optional<Color>& c) { v.setBackgroundColor(c); },
            [](const View& v) { return v.backgroundColor(); })
        .property<float>(
            "alpha", [](View& v, float a) { v.setAlpha(a); }, [](const View& v) { return v.alpha(); })
        .property<bool>(
            "hidden", [](View& v, bool h) { v.setHidden(h); }, [](const View& v) { return v.isHidden(); })
        .property<int64_t>(
            "tag", [](View& v, int64_t t) { v.setTag(t); }, [](const View& v) { return v.tag(); })
        .property<bool>(
            "userInteractionEnabled", [](View& v, bool e) { v.setUserInteractionEnabled(e); },
            [](const View& v) { return v.isUserInteractionEnabled(); })
        .property<bool>(
            "clipsToBounds", [](View& v, bool c) { v.setClipsToBounds(c); },
            [](const View& v) { return v.clipsToBounds(); })
        .property<int64_t>(
            "contentMode", [](View& v, int64_t m) { v.setContentMode(static_cast<ContentMode>(m)); },
            [](const View& v) { return static_cast<int64_t>(v.contentMode()); })
        .property<int64_t>(
            "autoresizingMask", [](View& v, int64_t m) { v.setAutoresizingMask(static_cast<unsigned>(m)); },
            [](const View& v) { return static_cast<int64_t>(v.autoresizingMask()); })
        .property<bool>(
            "autoresizesSubviews", [](View& v, bool a) { v.setAutoresizesSubviews(a); },
            [](const View& v) { return v.autoresizesSubviews(); })
        .method("awakeFromNib", [](View& v, const RuntimeObjectPtr&) { v.awakeFromNib(); })
        .method("layoutSubviews", [](View& v, const RuntimeObjectPtr&) { v.layoutSubviews(); })
        .method("setNeedsLayout", [](View& v, const RuntimeObjectPtr&) { v.setNeedsLayout(); })
        .method("layoutIfNeeded", [](View& v, const RuntimeObjectPtr&) { v.layoutIfNeeded(); })
        .method("setNeedsDisplay", [](View& v, const RuntimeObjectPtr&) { v.setNeedsDisplay(); })
        .method("removeFromSuperview", [](View& v, const RuntimeObjectPtr&) { v.removeFromSuperview(); });
}

// A label's text may be absent, but the registry property is a plain string, so the getter gives
// an empty string in that case. A reader therefore cannot tell "no text" from "empty text", and
// writing back what was read passes an empty string to setText.
void registerLabel() {
    // The line count is a real number and goes through without a cast, while alignment and line
    // break mode are enums and are cast both ways. "sizeToFit" is registered for labels here and
    // is not part of the UIView entry.
    ClassBuilder<Label>("UILabel", "UIView")
        .property<std::string>(
            "text", [](Label& l, const std::string& t) { l.setText(t); },
            [](const Label& l) { return l.text().value_or(""); })
        .property<Color>(
            "textColor", [](Label& l, const Color& c) { l.setTextColor(c); },
            [](const Label& l) { return l.textColor(); })
        .property<int64_t>(
            "textAlignment", [](Label& l, int64_t a) { l.setTextAlignment(static_cast<TextAlignment>(a)); },
            [](const Label& l) { return static_cast<int64_t>(l.textAlignment()); })
        .property<int64_t>(
            "numberOfLines", [](Label& l, int64_t n) { l.setNumberOfLines(n); },
            [](const Label& l) { return l.numberOfLines(); })
        .property<int64_t>(
            "lineBreakMode", [](Label& l, int64_t m) { l.setLineBreakMode(static_cast<LineBreakMode>(m)); },
            [](const Label& l) { return static_cast<int64_t>(l.lineBreakMode()); })
        .property<Font>(
            "font", [](Label& l, const Font& f) { l.setFont(f); }, [](const Label& l) { return l.font(); })
        .property<bool>(
            "highlighted", [](Label& l, bool h) { l.setHighlighted(h); },
            [](const Label& l) { return l.isHighlighted(); })
        .method("sizeToFit", [](Label& l, const RuntimeObjectPtr&) { l.sizeToFit(); });
}

// Images are passed as shared pointers, and a null one is handed to the setter unchanged.
// "highlighted" is declared here again because the UIView entry has no such key; labels and
// controls each declare their own as well. Playback is exposed as two methods, while duration and
// repeat count are properties, so a document's attributes can give the timing but have no key for
// starting the animation.
void registerImageView() {
    ClassBuilder<ImageView>("UIImageView", "UIView")
        .property<ImagePtr>(
            "image", [](ImageView& v, const ImagePtr& i) { v.setImage(i); },
            [](const ImageView& v) { return v.image(); })
        .property<ImagePtr>(
            "highlightedImage", [](ImageView& v, const ImagePtr& i) { v.setHighlightedImage(i); },
            [](const ImageView& v) { return v.highlightedImage(); })
        .property<bool>(
            "highlighted", [](ImageView& v, bool h) { v.setHighlighted(h); },
            [](const ImageView& v) { return v.isHighlighted(); })
        .property<double>(
            "animationDuration", [](ImageView& v, double d) { v.setAnimationDuration(d); },
            [](const ImageView& v) { return v.animationDuration(); })
        .property<int64_t>(
            "animationRepeatCount", [](ImageView& v, int64_t n) { v.setAnimationRepeatCount(n); },
            [](const ImageView& v) { return v.animationRepeatCount(); })
        .method("startAnimating", [](ImageView& v, const RuntimeObjectPtr&) { v.startAnimating(); })
        .method("stopAnimating", [](ImageView& v, const RuntimeObjectPtr&) { v.stopAnimating(); });
}

// Holds the state flags common to controls. UIButton and UITextField name "UIControl" as their
// base, so a key added here is meant for both, and the spelling of the class name must stay equal
// to the base name they give.
void registerControl() {
    ClassBuilder<Control>("UIControl", "UIView")
        .property<bool>(
            "enabled", [](Control& c, bool e) { c.setEnabled(e); },
            [](const Control& c) { return c.isEnabled(); })
        .property<bool>(
            "selected", [](Control& c, bool s) { c.setSelected(s); },
            [](const Control& c) { return c.isSelected(); })
        .property<bool>(
            "highlighted", [](Control& c, bool h) { c.setHighlighted(h); },
            [](const Control& c) { return c.isHighlighted(); });
}

// A button keeps title, title colour, image and background image per control state, but a property
// has room for one value only. These four keys are therefore tied to ControlState::Normal in both
// the setter and the getter: "title" set to "Play" becomes setTitle("Play", ControlState::Normal).
// Values for other states have no key here and must be set from code. The content insets do not
// depend on a state.
void registerButton() {
    ClassBuilder<Button>("UIButton", "UIControl")
        .property<std::string>(
            "title", [](Button& b, const std::string& t) { b.setTitle(t, ControlState::Normal); },
            [](const Button& b) { return b.titleForState(ControlState::Normal).value_or(""); })
        .property<Color>(
            "titleColor", [](Button& b, const Color& c) { b.setTitleColor(c, ControlState::Normal); },
            [](const Button& b) { return b.titleColorForState(ControlState::Normal); })
        .property<ImagePtr>(
            "image", [](Button& b, const ImagePtr& i) { b.setImage(i, ControlState::Normal); },
            [](const Button& b) { return b.imageForState(ControlState::Normal); })
        .property<ImagePtr>(
            "backgroundImage",
            [](Button& b, const ImagePtr& i) { b.setBackgroundImage(i, ControlState::Normal); },
            [](const Button& b) { return b.backgroundImageForState(ControlState::Normal); })
        .property<graphics::EdgeInsets>(
            "contentEdgeInsets", [](Button& b, const graphics::EdgeInsets& i) { b.setContentEdgeInsets(i); },
            [](const Button& b) { return b.contentEdgeInsets(); });
}

// Font and colour may be unset in a text view, while the registry properties need a value, so the
// getters substitute the 12 point system font and black. The substitute exists only in the
// returned value: reading does not store it in the view. Writing it back does, after which the
// view has an explicit font or colour.
void registerTextView() {
    // The base is UIView, so "scrollEnabled" and "contentInset" are listed in this entry. The two
    // insets are separate values with their own setters; setting one key does not go through the
    // other.
    ClassBuilder<TextView>("UITextView", "UIView")
        .property<std::string>(
            "text", [](TextView& v, const std::string& t) { v.setText(t); },
            [](const TextView& v) { return v.text(); })
        .property<Font>(
            "font", [](TextView& v, const Font& f) { v.setFont(f); },
            [](const TextView& v) { return v.font().value_or(Font::systemFontOfSize(12)); })
        .property<Color>(
            "textColor", [](TextView& v, const Color& c) { v.setTextColor(c); },
            [](const TextView& v) { return v.textColor().value_or(Color::black()); })
        .property<int64_t>(
            "textAlignment",
            [](TextView& v, int64_t a) { v.setTextAlignment(static_cast<TextAlignment>(a)); },
            [](const TextView& v) { return static_cast<int64_t>(v.textAlignment()); })
        .property<bool>(
            "editable", [](TextView& v, bool e) { v.setEditable(e); },
            [](const TextView& v) { return v.isEditable(); })
        .property<bool>(
            "selectable", [](TextView& v, bool s) { v.setSelectable(s); },
            [](const TextView& v) { return v.isSelectable(); })
        .property<bool>(
            "scrollEnabled", [](TextView& v, bool s) { v.setScrollEnabled(s); },
            [](const TextView& v) { return v.isScrollEnabled(); })
        .property<graphics::EdgeInsets>(
            "textContainerInset",
            [](TextView& v, const graphics::EdgeInsets& i) { v.setTextContainerInset(i); },
            [](const TextView& v) { return v.textContainerInset(); })
        .property<graphics::EdgeInsets>(
            "contentInset", [](TextView& v, const graphics::EdgeInsets& i) { v.setContentInset(i); },
            [](const TextView& v) { return v.contentInset(); });
}

// A text field without a font reads as the 17 point system font, where a text view reads as 12
// point, so the two fallbacks cannot be merged into one helper without a size argument. A missing
// placeholder reads as an empty string.
void registerTextField() {
    // The side views are other objects of the document, so they are outlets, declared with the
    // type View and given a setter alone. Their view modes are plain numbers and stay properties.
    // The two are set independently: connecting "leftView" does not touch "leftViewMode".
    ClassBuilder<TextField>("UITextField", "UIControl")
        .property<std::string>(
            "text", [](TextField& f, const std::string& t) { f.setText(t); },
            [](const TextField& f) { return f.text(); })
        .property<std::string>(
            "placeholder", [](TextField& f, const std::string& p) { f.setPlaceholder(p); },
            [](const TextField& f) { return f.placeholder().value_or(""); })
        .property<Font>(
            "font", [](TextField& f, const Font& font) { f.setFont(font); },
            [](const TextField& f) { return f.font().value_or(Font::systemFontOfSize(17)); })
        .property<Color>(
            "textColor", [](TextField& f, const Color& c) { f.setTextColor(c); },
            [](const TextField& f) { return f.textColor(); })
        .property<int64_t>(
            "textAlignment",
            [](TextField& f, int64_t a) { f.setTextAlignment(static_cast<TextAlignment>(a)); },
            [](const TextField& f) { return static_cast<int64_t>(f.textAlignment()); })
        .property<int64_t>(
            "borderStyle", [](TextField& f, int64_t s) { f.setBorderStyle(static_cast<TextBorderStyle>(s)); },
            [](const TextField& f) { return static_cast<int64_t>(f.borderStyle()); })
        .property<int64_t>(
            "leftViewMode",
            [](TextField& f, int64_t m) { f.setLeftViewMode(static_cast<TextFieldViewMode>(m)); },
            [](const TextField& f) { return static_cast<int64_t>(f.leftViewMode()); })
        .property<int64_t>(
            "rightViewMode",
            [](TextField& f, int64_t m) { f.setRightViewMode(static_cast<TextFieldViewMode>(m)); },
            [](const TextField& f) { return static_cast<int64_t>(f.rightViewMode()); })
        .outlet<View>("leftView", [](TextField& f, const ViewPtr& v) { f.setLeftView(v); })
        .outlet<View>("rightView", [](TextField& f, const ViewPtr& v) { f.setRightView(v); });
}

} // namespace

// Can be called from several places and threads. The first caller does the work and concurrent
// callers wait in call_once until it is finished, so nobody returns while the entries are half
// registered.
void registerUIKitClasses() {
    static std::once_flag registered;
    // If a registration throws, the flag stays unset, the exception reaches the caller and the
    // next call starts again from the first class.
    std::call_once(registered, [] {
        // Bases come before the classes that name them: UIView first, then UIControl ahead of
        // UIButton and UITextField. A new class belongs after its base. UIVisualEffectView, at the
        // end, adds no keys of its own to those of UIView.
        registerView();
        registerLabel();
        registerImageView();
        registerControl();
        registerButton();
        registerTextView();
        registerTextField();
        ClassBuilder<VisualEffectView>("UIVisualEffectView", "UIView");
    });
}

} // namespace ui
