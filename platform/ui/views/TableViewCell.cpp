/*
 * Makes a row's parts on first request and keeps their stacking, selection look and frames in
 * step. The accessors for the labels and the image put each new part inside the content view and
 * mark the cell for layout, and layoutSubviews later gives the parts their frames. Changes to
 * selection, highlight and selection style end in updateSelectionAppearance, which derives a
 * single flag from those fields, hands it to the labels and the image, and attaches a selection
 * view the first time one has to show.
 */
#include "platform/ui/views/TableViewCell.h"

#include <algorithm>

namespace ui {

namespace {

using graphics::Color;
using graphics::Rect;

constexpr float kHorizontalMargin = 15;
constexpr float kImageSpacing = 15;
constexpr float kSeparatorThickness = 0.5f;

// Styles other than Blue share the light grey, Default included. None gets it too, but
// showsSelection keeps that from being seen.
Color defaultSelectionColor(TableViewCellSelectionStyle style) {
    return style == TableViewCellSelectionStyle::Blue ? Color::withRGBA(0, 0.48f, 1)
                                                      : Color::withWhite(0.85f);
}

} // namespace

std::shared_ptr<TableViewCell> TableViewCell::create(TableViewCellStyle style, std::string reuseIdentifier) {
    return std::make_shared<TableViewCell>(style, std::move(reuseIdentifier));
}

// Makes no subviews here: inserting one calls self(), which needs a shared pointer that already
// owns the cell.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View({0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {}

std::shared_ptr<View> TableViewCell::contentView() {
    if (!contentView_) {
        contentView_ = View::create(bounds());
        contentView_->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
        insertSubviewAtIndex(contentView_, 0);
        // The label and image accessors store their new view before they ask for the content view,
        // so a part whose creation leads here takes on the present highlight state.
        updateSelectionAppearance(false);
    }
    return contentView_;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::create();
        contentView()->addSubview(textLabel_);
        // The new label has no useful frame yet; the next layout pass places it by the cell's
        // style.
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (style_ == TableViewCellStyle::Default)
        return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = Label::create();
        detailTextLabel_->setFont(Font::systemFontOfSize(style_ == TableViewCellStyle::Subtitle ? 12 : 17));
        detailTextLabel_->setTextColor(Color::gray());
        contentView()->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = ImageView::create();
        contentView()->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    if (defaultSelectedBackgroundView_)
        defaultSelectedBackgroundView_->setBackgroundColor(defaultSelectionColor(style));
    updateSelectionAppearance(false);
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(ViewPtr view) {
    // Setting the same view again would detach it and insert it anew for nothing.
    if (backgroundView_ == view)
        return;
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // Framed at once, so the view fills the cell even before the next layout pass.
        backgroundView_->setFrame(bounds());
        insertSubviewAtIndex(backgroundView_, 0);
    }
}

void TableViewCell::setSelectedBackgroundView(ViewPtr view) {
    if (selectedBackgroundView_ == view)
        return;
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    updateSelectionAppearance(false);
}

void TableViewCell::setSelected(bool selected, bool animated) {
    selected_ = selected;
    updateSelectionAppearance(animated);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    highlighted_ = highlighted;
    updateSelectionAppearance(animated);
}

void TableViewCell::prepareForReuse() {
    // Both flags are cleared before the single update, so the labels and the image drop their
    // highlight in one step and without a fade.
    highlighted_ = false;
    selected_ = false;
    updateSelectionAppearance(false);
}

bool TableViewCell::showsSelection() const {
    return (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
}

void TableViewCell::updateSelectionAppearance(bool animated) {
    const bool shows = showsSelection();
    if (textLabel_)
        textLabel_->setHighlighted(shows);
    if (detailTextLabel_)
        detailTextLabel_->setHighlighted(shows);
    if (imageView_)
        imageView_->setHighlighted(shows);

    ViewPtr selection = selectedBackgroundView_;
    if (!selection && shows) {
        if (!defaultSelectedBackgroundView_) {
            defaultSelectedBackgroundView_ = View::create();
            defaultSelectedBackgroundView_->setBackgroundColor(defaultSelectionColor(selectionStyle_));
        }
        selection = defaultSelectedBackgroundView_;
    }
    if (!selection)
        return;
    // Attached on first showing. Alpha starts at 0 so that an animated change fades in from
    // nothing, and an attached background view, taken to be at index 0, moves the insertion to
    // index 1.
    if (selection->superview().get() != this) {
        if (!shows)
            return;
        selection->setFrame(bounds());
        selection->setAlpha(0);
        // Above the background view, below the content.
        insertSubviewAtIndex(selection,
                             backgroundView_ && backgroundView_->superview().get() == this ? 1 : 0);
    }
    const float alpha = shows ? 1.0f : 0.0f;
    // The closure captures its own shared pointer, so the view outlives this call's local
    // variable.
    if (animated)
        View::animateWithDuration(kSelectionFadeDuration, [selection, alpha] { selection->setAlpha(alpha); });
    else
        selection->setAlpha(alpha);
}

void TableViewCell::setSeparatorColor(std::optional<Color> color) {
    if (!color) {
        // The view is hidden, not removed, so a later colour can use it again.
        if (separatorView_)
            separatorView_->setHidden(true);
        return;
    }
    if (!separatorView_) {
        separatorView_ = View::create();
        addSubview(separatorView_);
        setNeedsLayout();
    }
    separatorView_->setHidden(false);
    separatorView_->setBackgroundColor(*color);
    // Subviews added since the last call would otherwise cover the line.
    bringSubviewToFront(separatorView_);
}

void TableViewCell::layoutSubviews() {
    const Rect area = bounds();
    const Rect filled{0, 0, area.width(), area.height()};
    if (backgroundView_)
        backgroundView_->setFrame(filled);
    for (const ViewPtr& selection : {selectedBackgroundView_, defaultSelectedBackgroundView_}) {
        // A selection view that isn't attached is skipped, as it gets its frame on insertion.
        if (selection && selection->superview().get() == this)
            selection->setFrame(filled);
    }
    if (contentView_)
        contentView_->setFrame(filled);
    if (separatorView_) {
        // Inset on the left only: a cell of 320 by 44 gets a line at x 15, y 43.5, 305 wide.
        separatorView_->setFrame({kHorizontalMargin, area.height() - kSeparatorThickness,
                                  std::max(0.0f, area.width() - kHorizontalMargin), kSeparatorThickness});
    }
    layoutBuiltInViews(filled);
}

void TableViewCell::layoutBuiltInViews(const Rect& area) {
    float left = kHorizontalMargin;
    // An image view without an image takes no room. With an image 40 wide the labels start at 15 +
    // 40 + 15 = 70, and in a 320 wide cell they get 320 - 70 - 15 = 235.
    if (imageView_ && imageView_->image()) {
        const graphics::Size size = imageView_->image()->size();
        imageView_->setFrame({left, (area.height() - size.height) / 2, size.width, size.height});
        left += size.width + kImageSpacing;
    }
    // A wide image or a narrow cell could make this negative, hence the floor of zero.
    const float width = std::max(0.0f, area.width() - left - kHorizontalMargin);
    const float height = area.height();
    switch (style_) {
    case TableViewCellStyle::Subtitle:
        // In a cell 44 high the title gets the upper 24.2 points and the detail the lower 19.8.
        if (textLabel_)
            textLabel_->setFrame({left, 0, width, height * 0.55f});
        if (detailTextLabel_)
            detailTextLabel_->setFrame({left, height * 0.55f, width, height * 0.45f});
        break;
    case TableViewCellStyle::Value1:
    case TableViewCellStyle::Value2:
        if (textLabel_)
            textLabel_->setFrame({left, 0, width / 2, height});
        if (detailTextLabel_) {
            detailTextLabel_->setFrame({left + width / 2, 0, width / 2, height});
            // Set again on each layout pass, so an alignment the caller gave the detail label
            // doesn't last in these styles.
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        }
        break;
    case TableViewCellStyle::Default:
        if (textLabel_)
            textLabel_->setFrame({left, 0, width, height});
        break;
    }
}

} // namespace ui
