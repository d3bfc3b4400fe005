#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/ui/controllers/StoryboardErrors.h"
#include "platform/ui/controllers/ViewController.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace ui {

namespace storyboard {
struct Document;
}

/// The screens of the application as a JSON document, `resources/<name>.storyboard.json` (format in
/// resources/README.md). Reading checks the whole document against the class registry, so a storyboard
/// that would wire a screen only half fails at once with an error naming the document, the scene and
/// the unknown name.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    /// `bundle` none: the main bundle.
    static std::shared_ptr<Storyboard> storyboardWithName(const std::string& name,
                                                          const foundation::Bundle* bundle = nullptr,
                                                          foundation::ErrorPtr* error = nullptr);
    /// The document's bytes; `name` is used in errors.
    static std::shared_ptr<Storyboard> storyboardWithData(std::span<const std::uint8_t> data,
                                                          const std::string& name,
                                                          foundation::ErrorPtr* error = nullptr);

    const std::string& name() const;

    /// A new controller of the initial scene.
    ViewControllerPtr instantiateInitialViewController(foundation::ErrorPtr* error = nullptr);
    /// A new controller of the scene `identifier`.
    ViewControllerPtr instantiateViewControllerWithIdentifier(const std::string& identifier,
                                                              foundation::ErrorPtr* error = nullptr);

    explicit Storyboard(std::shared_ptr<const storyboard::Document> document);

private:
    std::shared_ptr<const storyboard::Document> document_;
};

} // namespace ui
