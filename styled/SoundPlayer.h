#pragma once

#include "platform/foundation/ClassRegistry.h"

#include <optional>
#include <string>

namespace styled {

/// Plays short sound files of the resources as system sounds; a storyboard or nib holds one, names its
/// file and connects controls to play:. Each file is registered once per process. Main thread only.
class SoundPlayer : public foundation::RuntimeObject {
public:
    virtual const std::optional<std::string>& filename() const { return filename_; }
    virtual void setFilename(std::optional<std::string> filename) { filename_ = std::move(filename); }
    virtual bool enabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }

    /// Plays the resource `name`, which carries its own file extension.
    virtual void playSound(const std::string& name);
    /// Plays `filename` when there is one; the sender is ignored.
    virtual void play(const foundation::RuntimeObjectPtr& sender);

private:
    std::optional<std::string> filename_;
    bool enabled_ = true;
};

} // namespace styled
