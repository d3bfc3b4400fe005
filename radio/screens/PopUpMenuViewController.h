#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

#include <memory>

/// A menu over the station list that shows the application's version; presented with the custom style.
class PopUpMenuViewController : public ui::ViewController {
public:
    /// Made only from the storyboard.
    PopUpMenuViewController();

    std::weak_ptr<ui::View> popupView;
    std::weak_ptr<ui::ImageView> backgroundView;
    std::weak_ptr<ui::Label> versionLabel;

    /// Shows the bundle's short version string as it stands.
    void viewDidLoad() override;
    void closeButtonPressed(const foundation::RuntimeObjectPtr& sender);
    void btnChannels(const foundation::RuntimeObjectPtr& sender);
};
