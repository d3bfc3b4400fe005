/*
 * Keeps a slider and the shared player's volume in step. Moving the slider sets the player's
 * volume, and the player's notification brings the value back to each bound slider. Both create()
 * functions register the classes first, then finish the object after construction.
 */
#include "platform/media/VolumeView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/media/StreamPlayer.h"
#include "platform/ui/storyboard/UIKitTableClasses.h"

#include <mutex>

namespace media {

void registerVolumeViewClasses() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        ui::registerUIKitTableClasses();
        // No factories: both must be made through create(), which binds the slider.
        foundation::ClassBuilder<VolumeView>("MPVolumeView", "UIView", nullptr);
        foundation::ClassBuilder<VolumeSlider>("MPVolumeSlider", "UISlider", nullptr);
    });
}

std::shared_ptr<VolumeSlider> VolumeSlider::create(const graphics::Rect& frame) {
    registerVolumeViewClasses();
    auto slider = std::make_shared<VolumeSlider>(frame);
    // Binding needs shared_from_this(), which works only once a shared_ptr owns the slider, so the
    // constructor cannot do it.
    slider->bindToPlayer();
    return slider;
}

VolumeSlider::VolumeSlider(const graphics::Rect& frame) : ui::Slider(frame) {}

void VolumeSlider::bindToPlayer() {
    auto player = StreamPlayer::shared();
    setValue(player->volume());
    // The observer holds the slider weakly, so the subscription does not keep it alive.
    std::weak_ptr<VolumeSlider> weakSelf = std::static_pointer_cast<VolumeSlider>(shared_from_this());
    addAction(
        [](const ui::ControlPtr& sender) {
            StreamPlayer::shared()->setVolume(std::static_pointer_cast<ui::Slider>(sender)->value());
        },
        ui::ControlEvents::ValueChanged);
    volumeObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        kStreamPlayerVolumeDidChangeNotification, player, nullptr,
        [weakSelf](const foundation::Notification&) {
            // Reads the volume back from the player, so the slider shows the clamped value.
            if (auto self = weakSelf.lock())
                self->setValue(StreamPlayer::shared()->volume());
        });
}

std::shared_ptr<VolumeView> VolumeView::create(const graphics::Rect& frame) {
    registerVolumeViewClasses();
    auto view = std::make_shared<VolumeView>(frame);
    view->slider_ = VolumeSlider::create(view->bounds());
    view->addSubview(view->slider_);
    return view;
}

VolumeView::VolumeView(const graphics::Rect& frame) : ui::View(frame) {}

void VolumeView::layoutSubviews() {
    ui::View::layoutSubviews();
    // No slider exists until create() adds it. bounds() is used because a subview's frame is in
    // its parent's coordinates.
    if (slider_)
        slider_->setFrame(bounds());
}

} // namespace media
