/*
 * Makes the image views and the button of this module known to the class registry, so that they
 * can be reached by text names. One entry point runs the registrations once, parents before
 * children. The "url" property passes through a conversion of its own, which turns a text or null
 * from the registry into an optional URL and back before the view's setter sees it.
 */
#include "imageloading/ImageLoadingClasses.h"

#include "imageloading/AsyncButton.h"
#include "imageloading/AsyncImageView.h"
#include "imageloading/ImageViewExtensions.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/URL.h"
#include "platform/ui/storyboard/UIKitClasses.h"
#include "platform/ui/storyboard/UIValueConversions.h"

#include <mutex>
#include <optional>

namespace imageloading {

namespace {

using foundation::ClassBuilder;
using foundation::RuntimeObjectPtr;

/// The "url" property's value: a text that makes a URL, or null for none.
struct URLProperty {
    std::optional<foundation::URL> url;
};

} // namespace

} // namespace imageloading

// An explicit specialization has to be declared before the code that first uses it, so this stands
// ahead of the property registration below, and outside the module's namespace because the
// template belongs to foundation. Two levels of "none" are kept apart: an empty result means the
// object is refused, while a URLProperty with an empty url means "no URL".
template <> struct foundation::ValueConversion<imageloading::URLProperty> {
    static std::optional<imageloading::URLProperty> fromObject(const Object& object) {
        // Null is accepted and clears the URL; it is not a conversion failure.
        if (object.isNull())
            return imageloading::URLProperty{};
        const auto* text = object.string();
        if (!text)
            return std::nullopt;
        std::optional<URL> url = URL::withString(*text);
        if (!url)
            return std::nullopt;
        return imageloading::URLProperty{std::move(url)};
    }
    static Object toObject(const imageloading::URLProperty& value) {
        return value.url ? Object(value.url->absoluteString()) : Object::null();
    }
};

namespace imageloading {

namespace {

// Adds one entry by name only and one with a callable body; the body ignores its object argument.
void extendImageView() {
    // Registering an existing class again keeps its properties and selectors and adds these.
    ClassBuilder<ui::ImageView>("UIImageView", "UIView")
        .selector("loadImageWithURL:callback:")
        .method("applyShadow", [](ui::ImageView& view, const RuntimeObjectPtr&) { applyShadow(view); });
}

void registerAsyncImageView() {
    ClassBuilder<AsyncImageView>("AsyncImageView", "UIImageView")
        .property<graphics::ImagePtr>(
            "placeholderImage",
            [](AsyncImageView& v, const graphics::ImagePtr& i) { v.setPlaceholderImage(i); },
            [](const AsyncImageView& v) { return v.placeholderImage(); })
        .property<URLProperty>(
            "url", [](AsyncImageView& v, const URLProperty& u) { v.setURL(u.url); },
            [](const AsyncImageView& v) { return URLProperty{v.url()}; })
        .selector("setURL:placeholderImage:");
}

// The selector is recorded by name, with no function attached here.
void registerAsyncButton() {
    ClassBuilder<AsyncButton>("AsyncButton", "UIButton").selector("setImageURL:placeholderImage:forState:");
}

} // namespace

void registerImageLoadingClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The order matters: "UIImageView" and "UIButton" have to exist before they are extended
        // or named as parents.
        ui::registerUIKitClasses();
        extendImageView();
        registerAsyncImageView();
        registerAsyncButton();
    });
}

} // namespace imageloading
