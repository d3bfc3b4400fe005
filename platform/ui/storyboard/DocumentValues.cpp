/*
 * Translates the names and numbers a document uses for autoresizing masks, control events and
 * segue kinds into the toolkit's own values. Names must match exactly, including case, and
 * unrecognised input gives nullopt, which leaves the wording of the error to the caller.
 */
#include "platform/ui/storyboard/DocumentValues.h"

#include "platform/ui/controls/Control.h"
#include "platform/ui/views/View.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace ui::storyboard {

namespace {

struct MaskName {
    const char* name;
    unsigned bit;
};
// The accepted side names with their bits; a list in a document is matched against these entries
// one by one.
constexpr std::array<MaskName, 6> kMaskNames{{
    {"flexibleLeftMargin", AutoresizingMask::FlexibleLeftMargin},
    {"flexibleWidth", AutoresizingMask::FlexibleWidth},
    {"flexibleRightMargin", AutoresizingMask::FlexibleRightMargin},
    {"flexibleTopMargin", AutoresizingMask::FlexibleTopMargin},
    {"flexibleHeight", AutoresizingMask::FlexibleHeight},
    {"flexibleBottomMargin", AutoresizingMask::FlexibleBottomMargin},
}};

} // namespace

std::optional<unsigned> autoresizingMaskFrom(const foundation::Object& value) {
    if (const foundation::Number* number = value.number()) {
        // The range test keeps the cast to unsigned from wrapping a negative number. The
        // comparison with doubleValue refuses fractions: whatever whole number 2.5 is turned into,
        // it differs from 2.5, while 18.0 equals 18 and is accepted.
        const std::int64_t mask = number->integerValue();
        if (mask < 0 || mask > 63 || number->doubleValue() != static_cast<double>(mask))
            return std::nullopt;
        return static_cast<unsigned>(mask);
    }
    const foundation::Array* names = value.array();
    if (!names)
        return std::nullopt;
    // Bits are joined with OR, so neither order nor repeated names matter, and an empty list gives
    // mask 0.
    unsigned mask = 0;
    for (const foundation::Object& name : *names) {
        // Null for an element that is not a text; `found` then stays false, and one such element
        // or unknown name refuses the whole list.
        const auto* text = name.string();
        bool found = false;
        for (const MaskName& entry : kMaskNames) {
            if (text && *text == entry.name) {
                mask |= entry.bit;
                found = true;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return mask;
}

std::optional<unsigned> controlEventsNamed(const std::string& name) {
    // Built on the first call and reused by later ones.
    static const std::unordered_map<std::string, unsigned> events{
        {"touchDown", ControlEvents::TouchDown},
        {"touchDownRepeat", ControlEvents::TouchDownRepeat},
        {"touchDragInside", ControlEvents::TouchDragInside},
        {"touchDragOutside", ControlEvents::TouchDragOutside},
        {"touchDragEnter", ControlEvents::TouchDragEnter},
        {"touchDragExit", ControlEvents::TouchDragExit},
        {"touchUpInside", ControlEvents::TouchUpInside},
        {"touchUpOutside", ControlEvents::TouchUpOutside},
        {"touchCancel", ControlEvents::TouchCancel},
        {"valueChanged", ControlEvents::ValueChanged},
        {"primaryActionTriggered", ControlEvents::PrimaryActionTriggered},
        {"editingDidBegin", ControlEvents::EditingDidBegin},
        {"editingChanged", ControlEvents::EditingChanged},
        {"editingDidEnd", ControlEvents::EditingDidEnd},
        {"editingDidEndOnExit", ControlEvents::EditingDidEndOnExit},
    };
    auto found = events.find(name);
    if (found == events.end())
        return std::nullopt;
    return found->second;
}

std::optional<StoryboardSegueKind> segueKindNamed(const std::string& name) {
    if (name == "push")
        return StoryboardSegueKind::Push;
    if (name == "modal")
        return StoryboardSegueKind::Modal;
    if (name == "custom")
        return StoryboardSegueKind::Custom;
    return std::nullopt;
}

} // namespace ui::storyboard
