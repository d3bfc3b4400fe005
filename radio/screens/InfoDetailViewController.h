#pragma once

#include "platform/net/URLSessionTask.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TextView.h"
#include "radio/model/RadioStation.h"

#include <memory>

/// Everything the catalogue says about one station: name, descriptions, logo and a website button.
class InfoDetailViewController : public ui::ViewController {
public:
    InfoDetailViewController() = default;
    /// Cancels a logo download that may still run.
    ~InfoDetailViewController() override;

    // Outlets, connected by the storyboard.
    std::weak_ptr<ui::ImageView> stationImageView;
    std::weak_ptr<ui::Label> stationNameLabel;
    std::weak_ptr<ui::Label> stationDescLabel;
    std::weak_ptr<ui::TextView> stationLongDescTextView;
    std::weak_ptr<ui::Button> okayButton;
    /// The website button.
    std::weak_ptr<ui::Button> urlLabel;

    /// Set by the now-playing screen before the view loads.
    RadioStationPtr currentStation;
    std::shared_ptr<net::URLSessionDownloadTask> downloadTask;

    void viewDidLoad() override;
    void urlLabelClick(const foundation::RuntimeObjectPtr& sender);
    void setupStationText();
    void loadDefaultText();
    void setupStationLogo();
    void okayButtonPressed(const foundation::RuntimeObjectPtr& sender);
};
