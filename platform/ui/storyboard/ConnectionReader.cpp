/*
 * Turns the "outlets" and "actions" lists of a document map into Outlet and Action records.
 * readConnections passes each element through readEach to readOutlet or readAction, so the first
 * bad element ends the reading and actions are not read once an outlet has failed. Object ids,
 * properties and selectors stay plain text here; the control event's name is also resolved to its
 * bits.
 */
#include "platform/ui/storyboard/ConnectionReader.h"

#include "platform/ui/controllers/StoryboardErrors.h"
#include "platform/ui/storyboard/DocumentValues.h"

namespace ui::storyboard {

namespace {

using foundation::ErrorPtr;
using foundation::Object;

ErrorPtr readOutlet(const Object& object, const std::string& context, Outlet& outlet) {
    Fields fields(object, context, "an outlet");
    ErrorPtr error = fields.check({"source", "property", "destination"});
    if (!error)
        error = fields.text("source", outlet.source, true);
    if (!error)
        error = fields.text("property", outlet.property, true);
    if (!error)
        error = fields.text("destination", outlet.destination, true);
    return error;
}

ErrorPtr readAction(const Object& object, const std::string& context, Action& action) {
    Fields fields(object, context, "an action");
    // Set before reading because text() leaves its output alone when an optional field is missing,
    // so an action without "event" ends up with the bits of touchUpInside.
    action.eventName = "touchUpInside";
    ErrorPtr error = fields.check({"source", "event", "target", "selector"});
    if (!error)
        error = fields.text("source", action.source, true);
    if (!error)
        error = fields.text("selector", action.selector, true);
    if (!error)
        error = fields.text("target", action.target, true);
    if (!error)
        error = fields.text("event", action.eventName, false);
    if (error)
        return error;
    // An "event" that is present but empty passes text(), since only required texts must be
    // non-empty, and is refused here as an unknown control event.
    auto events = controlEventsNamed(action.eventName);
    if (!events)
        return storyboardError(kStoryboardUnknownAction, context + ": unknown control event " +
                                                             quoted(action.eventName) + " for action " +
                                                             quoted(action.selector));
    action.events = *events;
    return nullptr;
}

} // namespace

ErrorPtr readConnections(const Fields& fields, const std::string& context, std::vector<Outlet>& outlets,
                         std::vector<Action>& actions) {
    ErrorPtr error = readEach(fields, "outlets", outlets, [&](const Object& object, Outlet& outlet) {
        return readOutlet(object, context, outlet);
    });
    if (error)
        return error;
    return readEach(fields, "actions", actions, [&](const Object& object, Action& action) {
        return readAction(object, context, action);
    });
}

} // namespace ui::storyboard
