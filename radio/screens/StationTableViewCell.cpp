/*
 * Fills a reusable table row from a station and clears it before the row serves another one. The
 * download task links the two steps: configuring stores it, and reuse cancels it, so the old
 * station's logo is not still loading for the new row.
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
    if (auto name = stationNameLabel.lock())
        name->setText(station.stationName());
    if (auto description = stationDescLabel.lock())
        description->setText(station.stationDesc());
    auto logo = stationImageView.lock();
    // Resource logos give no task, and downloadTask then stays as it was, which is null after
    // prepareForReuse.
    if (auto task = showStationLogo(logo, station.stationImageURL()))
        downloadTask = std::move(task);
}

void StationTableViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    if (downloadTask) {
        downloadTask->cancel();
        downloadTask = nullptr;
    }
    if (auto name = stationNameLabel.lock())
        name->setText(std::nullopt);
    if (auto description = stationDescLabel.lock())
        description->setText(std::nullopt);
    if (auto logo = stationImageView.lock())
        logo->setImage(nullptr);
}
