#pragma once

#include "platform/net/URLSessionTask.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TableViewCell.h"
#include "radio/model/RadioStation.h"

#include <memory>

/// A row of the station list: name, short description and logo.
class StationTableViewCell : public ui::TableViewCell {
public:
    StationTableViewCell() = default;

    // Outlets, connected by the storyboard's prototype cell.
    std::weak_ptr<ui::Label> stationNameLabel;
    std::weak_ptr<ui::Label> stationDescLabel;
    std::weak_ptr<ui::ImageView> stationImageView;
    /// The logo download in flight.
    std::shared_ptr<net::URLSessionDownloadTask> downloadTask;

    /// Gives the cell its selection colour.
    void awakeFromNib() override;
    void configureStationCell(const RadioStation& station);
    /// Cancels the logo download and empties the labels and the logo.
    void prepareForReuse() override;

private:
    void cancelLogoDownload();
};
