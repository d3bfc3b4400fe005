/*
 * Fills a station's row and keeps track of one logo download for it: both configuring and reusing
 * the cell cancel the previous task first, so that a late image does not land in a row that now
 * shows another station.
 */
#include "radio/screens/StationTableViewCell.h"

#include "radio/screens/StationLogo.h"

void StationTableViewCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    auto selected = ui::View::create();
    selected->setBackgroundColor(graphics::Color::withRGBA(78.0f / 255, 82.0f / 255, 93.0f / 255, 0.6f));
    setSelectedBackgroundView(selected);
}

void StationTableViewCell::configureStationCell(const RadioStation& station) {
    // A logo still on its way belongs to the station shown before.
    cancelLogoDownload();
    if (auto name = stationNameLabel.lock())
        name->setText(station.stationName());
    if (auto description = stationDescLabel.lock())
        description->setText(station.stationDesc());
    auto logo = stationImageView.lock();
    // Null means that no download was started; downloadTask is already null then, because the
    // cancel above cleared it.
    if (auto task = showStationLogo(logo, station.stationImageURL()))
        downloadTask = std::move(task);
}

void StationTableViewCell::cancelLogoDownload() {
    if (downloadTask) {
        downloadTask->cancel();
        // With the reference dropped, a second call does nothing.
        downloadTask = nullptr;
    }
}

void StationTableViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    cancelLogoDownload();
    if (auto name = stationNameLabel.lock())
        name->setText(std::nullopt);
    if (auto description = stationDescLabel.lock())
        description->setText(std::nullopt);
    if (auto logo = stationImageView.lock())
        logo->setImage(nullptr);
}
