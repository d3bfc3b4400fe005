#pragma once

#include "platform/ui/views/View.h"

#include <filesystem>
#include <string>

namespace test_support {

/// Compares painted views with reference PNGs kept in one folder. ZEMO_UPDATE_SNAPSHOTS=1 writes the
/// references instead; a mismatch writes <name>.png and <name>-diff.png into the output folder and says
/// where.
class ViewSnapshot {
public:
    ViewSnapshot(std::filesystem::path referenceFolder, std::filesystem::path outputFolder);

    /// Paints `view` at `scale` and compares it with <name>.png of the reference folder.
    void expectMatchesReference(const std::string& name, const ui::View& view, float scale = 1) const;

private:
    std::filesystem::path referenceFolder_;
    std::filesystem::path outputFolder_;
};

} // namespace test_support
