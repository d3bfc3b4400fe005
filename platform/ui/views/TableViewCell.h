#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {

/// The layout of a cell's built-in labels.
enum class TableViewCellStyle : std::int64_t { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };

/// How a cell shows that it is highlighted or selected; None shows nothing.
enum class TableViewCellSelectionStyle : std::int64_t { None = 0, Blue = 1, Gray = 2, Default = 3 };

/// The mark at a cell's trailing edge.
enum class TableViewCellAccessoryType : std::int64_t {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3,
    DetailButton = 4,
};

/// One row of a table view: a content view with optional built-in labels and image, a background view
/// and a selected background view shown while highlighted or selected. A table keeps cells it scrolled
/// away in a reuse pool per reuse identifier and calls prepareForReuse before handing one out again.
class TableViewCell : public View {
public:
    /// Seconds the selection fades in or out when animated.
    static constexpr double kSelectionFadeDuration = 0.3;

    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style = TableViewCellStyle::Default,
                                                 std::string reuseIdentifier = {});
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           std::string reuseIdentifier = {});

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    /// Set by the table view (or the loader) for cells made from a registered prototype or nib.
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

    /// Holds the cell's own subviews; made on first use, filling the cell.
    std::shared_ptr<View> contentView();
    /// Made on first use inside the content view.
    std::shared_ptr<Label> textLabel();
    /// Made on first use inside the content view; the Default style has none (nullptr).
    std::shared_ptr<Label> detailTextLabel();
    /// Made on first use inside the content view, at the leading edge.
    std::shared_ptr<ImageView> imageView();

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);

    /// Behind the content, filling the cell; none by default.
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr view);
    /// Shown above the background view while highlighted or selected (unless the selection style is
    /// None); a plain grey view is made when none was given.
    const ViewPtr& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(ViewPtr view);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted, bool animated = false);

    /// Called by the table view just before it hands out this cell again; resets highlight and selection.
    virtual void prepareForReuse();

    /// The table view's separator line at the bottom edge; none hides it.
    void setSeparatorColor(std::optional<graphics::Color> color);

    void layoutSubviews() override;

private:
    bool showsSelection() const;
    void updateSelectionAppearance(bool animated);
    void layoutBuiltInViews(const graphics::Rect& area);

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    ViewPtr backgroundView_;
    ViewPtr selectedBackgroundView_;
    // Stands in for a missing selected background view.
    ViewPtr defaultSelectedBackgroundView_;
    std::shared_ptr<View> separatorView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    bool selected_ = false;
    bool highlighted_ = false;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

} // namespace ui
