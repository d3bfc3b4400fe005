#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/views/View.h"

#include <memory>

namespace media {

/// Registers "MPVolumeView" and "MPVolumeSlider" (after the platform's view classes). Idempotent.
void registerVolumeViewClasses();

/// A slider bound to the shared stream player's volume: its value changes set the volume, and volume
/// changes from elsewhere move it.
class VolumeSlider : public ui::Slider {
public:
    static std::shared_ptr<VolumeSlider> create(const graphics::Rect& frame = {});
    /// Public for make_shared; unbound until create() binds it.
    explicit VolumeSlider(const graphics::Rect& frame = {});

private:
    void bindToPlayer();

    foundation::NotificationCenter::Token volumeObserver_;
};

/// The volume control: a view holding one VolumeSlider that fills it.
class VolumeView : public ui::View {
public:
    static std::shared_ptr<VolumeView> create(const graphics::Rect& frame = {});
    /// Public for make_shared; use create(), which adds the slider.
    explicit VolumeView(const graphics::Rect& frame = {});

    void layoutSubviews() override;

private:
    std::shared_ptr<VolumeSlider> slider_;
};

} // namespace media
