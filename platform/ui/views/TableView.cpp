/*
 * Keeps a flat list of every row with its vertical place, and gives cells only to the rows near
 * the visible bounds. Changes to the data source, delegate or row height merely mark the list
 * stale; the next layout pass, or the first query that needs rows, rebuilds it through reloadData.
 * Tiling then runs after each load, offset change and layout, moving cells between visibleCells_
 * and the reuse pool. Data source and delegate code can call back into the table in the middle of
 * this, so updating_ turns such nested reloads and tilings into a later layout pass.
 */
#include "platform/ui/views/TableView.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace ui {

namespace {

void reportCellError(const std::string& message) {
    std::fprintf(stderr, "TableView: %s\n", message.c_str());
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

std::int64_t TableViewDataSource::numberOfSectionsInTableView(TableView&) {
    return 1;
}

float TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, const IndexPath&) {
    return tableView.rowHeight();
}

void TableViewDelegate::didSelectRowAtIndexPath(TableView&, const IndexPath&) {}

void TableViewDelegate::willDisplayCell(TableView&, const TableViewCellPtr&, const IndexPath&) {}

std::shared_ptr<TableView> TableView::create(const graphics::Rect& frame) {
    return std::make_shared<TableView>(frame);
}

TableView::TableView(const graphics::Rect& frame) : ScrollView(frame) {}

TableView::~TableView() = default;

// Nothing is asked of the source here. Clearing dataLoaded_ is enough, because layoutSubviews and
// the row queries reload when they find it false.
void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    dataLoaded_ = false;
    setNeedsLayout();
}

// The pointer is kept twice: delegate_ serves the row calls with its full type, while the base
// class needs its own copy to report scrolling. Row heights may come from the delegate, so the
// loaded rows are stale as well.
void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
    delegate_ = delegate;
    ScrollView::setDelegate(delegate);
    dataLoaded_ = false;
    setNeedsLayout();
}

// Each Row stores the height it was loaded with, so a new value takes effect only through a
// reload.
void TableView::setRowHeight(float height) {
    rowHeight_ = std::max(0.0f, height);
    dataLoaded_ = false;
    setNeedsLayout();
}

// Only cells on show are updated; pooled ones get the current style from tileCells when they
// return to the table.
void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    for (const auto& [indexPath, cell] : visibleCells_)
        applySeparator(*cell);
}

void TableView::setSeparatorColor(const graphics::Color& color) {
    separatorColor_ = color;
    for (const auto& [indexPath, cell] : visibleCells_)
        applySeparator(*cell);
}

void TableView::applySeparator(TableViewCell& cell) const {
    cell.setSeparatorColor(separatorStyle_ == TableViewCellSeparatorStyle::SingleLine
                               ? std::optional<graphics::Color>(separatorColor_)
                               : std::nullopt);
}

// Passing null just removes the current view. A new one goes in at index 0, which tileCells relies
// on when it inserts cells at index 1.
void TableView::setBackgroundView(ViewPtr view) {
    if (backgroundView_ == view)
        return;
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        insertSubviewAtIndex(backgroundView_, 0);
        layoutBackgroundView();
    }
}

void TableView::layoutBackgroundView() {
    // The bounds follow the content offset, so this keeps the background still while rows scroll.
    if (backgroundView_)
        backgroundView_->setFrame(bounds());
}

// Turning selection off drops a touch in progress but leaves an already selected row selected.
void TableView::setAllowsSelection(bool allows) {
    allowsSelection_ = allows;
    if (!allows)
        cancelRowTouch();
}

// An identifier has either a nib or a factory, and the latest registration wins. The factory must
// be erased here, and the nib in registerCellFactory, because makeCell looks at the nibs first.
void TableView::registerNib(std::shared_ptr<ViewTemplate> nib, const std::string& identifier) {
    factories_.erase(identifier);
    nibs_[identifier] = std::move(nib);
}

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
    nibs_.erase(identifier);
    factories_[identifier] = std::move(factory);
}

void TableView::registerPrototypeCell(const std::string& reuseIdentifier,
                                      std::shared_ptr<ViewTemplate> prototype) {
    registerNib(std::move(prototype), reuseIdentifier);
}

// Always returns a cell: a null registration, a nib whose first object is not a cell, or a factory
// returning null ends in a logged line and a plain cell.
TableViewCellPtr TableView::makeCell(const std::string& identifier) {
    TableViewCellPtr cell;
    if (auto nib = nibs_.find(identifier); nib != nibs_.end() && nib->second) {
        foundation::ErrorPtr error;
        const std::vector<foundation::RuntimeObjectPtr> objects =
            nib->second->instantiateWithOwner(nullptr, &error);
        if (!objects.empty())
            cell = std::dynamic_pointer_cast<TableViewCell>(objects.front());
        if (!cell) {
            reportCellError("the nib for reuse identifier " + quoted(identifier) + " gives no cell" +
                            (error ? ": " + error->localizedDescription() : std::string()));
        }
    } else if (auto factory = factories_.find(identifier); factory != factories_.end() && factory->second) {
        cell = factory->second();
        if (!cell)
            reportCellError("the factory for reuse identifier " + quoted(identifier) + " gives no cell");
    } else {
        reportCellError("no cell registered for reuse identifier " + quoted(identifier));
    }
    if (!cell)
        cell = TableViewCell::create();
    // The identifier is set on the fallback cell too, since recycle uses it to choose the pool the
    // cell goes back to.
    cell->setReuseIdentifier(identifier);
    return cell;
}

// Takes the most recently recycled cell first. For an index path that is not in the loaded rows
// the cell is still returned, only without a frame being set here.
TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                              const IndexPath& indexPath) {
    TableViewCellPtr cell;
    if (auto pool = reusePool_.find(identifier); pool != reusePool_.end() && !pool->second.empty()) {
        cell = std::move(pool->second.back());
        pool->second.pop_back();
        cell->prepareForReuse();
    } else {
        cell = makeCell(identifier);
    }
    // Sized before the data source fills it, so its layout sees the row's size.
    if (std::optional<std::size_t> number = rowNumber(indexPath)) {
        const Row& row = rows_[*number];
        cell->setFrame({0, row.y, bounds().width(), row.height});
    }
    return cell;
}

void TableView::reloadData() {
    // Called back from inside the data source: the rows are swapped on the next layout pass, not under
    // the pass that is asking.
    if (updating_) {
        dataLoaded_ = false;
        setNeedsLayout();
        return;
    }
    // Held while the old cells leave and the data is loaded, so that callbacks cannot start a
    // second rebuild over half-filled rows.
    updating_ = true;
    for (const auto& [indexPath, cell] : visibleCells_)
        recycle(cell);
    visibleCells_.clear();
    // Index paths may name different rows after a load, so neither the selection nor a pending
    // touch is carried over.
    selectedRow_.reset();
    touchedRow_.reset();
    loadData();
    // Must be lowered before the offset correction and tileCells below, as tileCells only
    // schedules a layout while it is set.
    updating_ = false;
    // A list that shrank below the current offset shows its last rows rather than empty space.
    if (!isDragging() && !isDecelerating()) {
        // With no insets, a list cut to 10 rows of 44 has a content height of 440; in bounds 400
        // high the maximum offset is 40, so an offset of 3000 becomes 40. A drag or running
        // animation is left to finish undisturbed.
        const graphics::Point offset = contentOffset();
        const graphics::Point maximum = maximumContentOffset();
        if (offset.y > maximum.y)
            setContentOffset({offset.x, maximum.y});
    }
    tileCells();
}

void TableView::loadDataIfNeeded() {
    if (!dataLoaded_)
        reloadData();
}

void TableView::loadData() {
    rows_.clear();
    sectionStarts_.clear();
    // Set first, so that a reload asked for while the data source answers is not lost.
    dataLoaded_ = true;
    // The members are weak, so these locals keep both objects alive for the whole load.
    const std::shared_ptr<TableViewDataSource> source = dataSource();
    const std::shared_ptr<TableViewDelegate> listener = delegate();
    const std::int64_t sections =
        source ? std::max<std::int64_t>(0, source->numberOfSectionsInTableView(*this)) : 0;
    float y = 0;
    for (std::int64_t section = 0; section < sections; ++section) {
        // Recorded even for a section without rows, so that sectionStarts_ has one entry per
        // section. Sections of 3, 0 and 2 rows give starts 0, 3, 3.
        sectionStarts_.push_back(static_cast<std::int64_t>(rows_.size()));
        const std::int64_t count = std::max<std::int64_t>(0, source->numberOfRowsInSection(*this, section));
        for (std::int64_t row = 0; row < count; ++row) {
            const IndexPath indexPath{section, row};
            // Heights below zero become zero, which keeps row bottoms in ascending order for the
            // binary searches in indexPathForRowAtPoint and tileCells. Heights 44, 60, 44 place
            // rows at 0, 44 and 104, with a total of 148.
            const float height =
                std::max(0.0f, listener ? listener->heightForRowAtIndexPath(*this, indexPath) : rowHeight_);
            rows_.push_back({indexPath, y, height});
            y += height;
        }
    }
    setContentSize({bounds().width(), y});
}

std::int64_t TableView::numberOfSections() {
    loadDataIfNeeded();
    return static_cast<std::int64_t>(sectionStarts_.size());
}

std::int64_t TableView::numberOfRowsInSection(std::int64_t section) {
    loadDataIfNeeded();
    if (section < 0 || section >= static_cast<std::int64_t>(sectionStarts_.size()))
        return 0;
    // A section ends where the next one starts, and the last ends with the row list. With starts
    // 0, 3, 3 and 5 rows in total, the counts are 3 - 0 = 3, 3 - 3 = 0 and 5 - 3 = 2.
    const auto next = static_cast<std::size_t>(section) + 1;
    const std::int64_t end =
        next < sectionStarts_.size() ? sectionStarts_[next] : static_cast<std::int64_t>(rows_.size());
    return end - sectionStarts_[static_cast<std::size_t>(section)];
}

// Turns an index path into a position in rows_, without triggering a load; public callers run
// loadDataIfNeeded first.
std::optional<std::size_t> TableView::rowNumber(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.row < 0 ||
        indexPath.section >= static_cast<std::int64_t>(sectionStarts_.size()))
        return std::nullopt;
    const auto number =
        static_cast<std::size_t>(sectionStarts_[static_cast<std::size_t>(indexPath.section)] + indexPath.row);
    // The comparison catches a row number that runs past its own section. With starts 0, 3, 3, row
    // 3 of section 0 lands on position 3, which holds row 0 of section 2, so the result is empty.
    if (number >= rows_.size() || rows_[number].indexPath != indexPath)
        return std::nullopt;
    return number;
}

graphics::Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) {
    loadDataIfNeeded();
    const std::optional<std::size_t> number = rowNumber(indexPath);
    if (!number)
        return graphics::Rect::zero();
    return {0, rows_[*number].y, bounds().width(), rows_[*number].height};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(graphics::Point point) {
    loadDataIfNeeded();
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    // Finds the first row whose bottom lies below the point. With rows of 44, y = 44 is not above
    // row 0's bottom and gives row 1, so a shared edge belongs to the lower row and a row of zero
    // height is never hit. The check after it rejects points above the first row.
    const auto found = std::upper_bound(rows_.begin(), rows_.end(), point.y,
                                        [](float y, const Row& row) { return y < row.y + row.height; });
    if (found == rows_.end() || point.y < found->y)
        return std::nullopt;
    return found->indexPath;
}

TableViewCellPtr TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
    loadDataIfNeeded();
    const auto found = visibleCells_.find(indexPath);
    return found == visibleCells_.end() ? nullptr : found->second;
}

std::vector<TableViewCellPtr> TableView::visibleCells() {
    loadDataIfNeeded();
    std::vector<TableViewCellPtr> cells;
    cells.reserve(visibleCells_.size());
    for (const auto& [indexPath, cell] : visibleCells_)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    loadDataIfNeeded();
    std::vector<IndexPath> indexPaths;
    indexPaths.reserve(visibleCells_.size());
    for (const auto& [indexPath, cell] : visibleCells_)
        indexPaths.push_back(indexPath);
    return indexPaths;
}

// A cell without a reuse identifier is not pooled; the table just lets go of it.
void TableView::recycle(const TableViewCellPtr& cell) {
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty())
        reusePool_[cell->reuseIdentifier()].push_back(cell);
}

// Never returns null, which lets tileCells use the result unchecked.
TableViewCellPtr TableView::cellForRow(const IndexPath& indexPath) {
    const std::shared_ptr<TableViewDataSource> source = dataSource();
    TableViewCellPtr cell = source ? source->cellForRowAtIndexPath(*this, indexPath) : nullptr;
    if (!cell) {
        reportCellError("the data source gives no cell for row " + std::to_string(indexPath.row) +
                        " of section " + std::to_string(indexPath.section));
        cell = TableViewCell::create();
    }
    return cell;
}

// Brings visibleCells_ in line with the current offset. Rows that stay in range keep their cell
// and only get a new frame, so the data source is asked just for rows that come into range.
void TableView::tileCells() {
    if (updating_) {
        setNeedsLayout();
        return;
    }
    updating_ = true;
    // At offset 100 in bounds 400 high, with a margin of 44, the range is 56 to 544. Rows of 44
    // then get cells from row 1 (bottom at 88) to row 12 (top at 528).
    const float top = contentOffset().y - kPreloadMargin;
    const float bottom = contentOffset().y + bounds().height() + kPreloadMargin;
    const float width = bounds().width();

    std::set<IndexPath> wanted;
    auto row = std::upper_bound(rows_.begin(), rows_.end(), top, [](float y, const Row& candidate) {
        return y < candidate.y + candidate.height;
    });
    for (; row != rows_.end() && row->y < bottom; ++row)
        wanted.insert(row->indexPath);

    // Cells that leave are recycled before new ones are requested, so a row scrolling in can reuse
    // the cell of a row that scrolled out in the same pass.
    for (auto shown = visibleCells_.begin(); shown != visibleCells_.end();) {
        if (wanted.contains(shown->first)) {
            ++shown;
            continue;
        }
        // The pending touch ends with its cell, so a later endRowTouch selects nothing.
        if (touchedRow_ == shown->first)
            touchedRow_.reset();
        recycle(shown->second);
        shown = visibleCells_.erase(shown);
    }

    const std::shared_ptr<TableViewDelegate> listener = delegate();
    for (const IndexPath& indexPath : wanted) {
        // The lookup cannot fail and the reference stays valid: wanted was taken from rows_, and
        // updating_ keeps reloadData from replacing the rows during the callbacks below.
        const Row& place = rows_[*rowNumber(indexPath)];
        const graphics::Rect frame{0, place.y, width, place.height};
        if (auto shown = visibleCells_.find(indexPath); shown != visibleCells_.end()) {
            shown->second->setFrame(frame);
            continue;
        }
        TableViewCellPtr cell = cellForRow(indexPath);
        cell->setFrame(frame);
        applySeparator(*cell);
        // Selection lives in selectedRow_, not in the cell. Setting it both ways restores a
        // selected row that scrolls back and clears the state a reused cell brings along.
        cell->setSelected(selectedRow_ == indexPath);
        if (listener)
            listener->willDisplayCell(*this, cell, indexPath);
        // Rows stay above the background view and below everything else (the refresh control).
        insertSubviewAtIndex(cell, backgroundView_ ? 1 : 0);
        visibleCells_[indexPath] = std::move(cell);
    }
    updating_ = false;
}

// Records the selection even when the row has no cell; tileCells applies it once the row comes
// into range. An index path that does not exist leaves the current selection alone.
void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    loadDataIfNeeded();
    if (!rowNumber(indexPath))
        return;
    if (selectedRow_ && *selectedRow_ != indexPath)
        deselectRowAtIndexPath(*selectedRow_, animated);
    selectedRow_ = indexPath;
    if (TableViewCellPtr cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (selectedRow_ == indexPath)
        selectedRow_.reset();
    if (TableViewCellPtr cell = cellForRowAtIndexPath(indexPath)) {
        cell->setHighlighted(false, animated);
        cell->setSelected(false, animated);
    }
}

// A touch that lands while the content moves by itself picks no row. Any earlier touch is
// cancelled first, so at most one row is tracked.
void TableView::beginRowTouch(graphics::Point point) {
    cancelRowTouch();
    if (!allowsSelection_ || isDecelerating())
        return;
    touchedRow_ = indexPathForRowAtPoint(point);
    if (!touchedRow_)
        return;
    if (TableViewCellPtr cell = cellForRowAtIndexPath(*touchedRow_))
        cell->setHighlighted(true);
}

void TableView::endRowTouch(graphics::Point point) {
    if (!touchedRow_)
        return;
    const IndexPath touched = *touchedRow_;
    // Cleared before the selection is reported, so the delegate's code runs with no touch pending;
    // the local copy carries the row on.
    touchedRow_.reset();
    if (TableViewCellPtr cell = cellForRowAtIndexPath(touched))
        cell->setHighlighted(false);
    if (indexPathForRowAtPoint(point) == touched)
        selectRowFromInput(touched);
}

// The selection is updated before the delegate is called, so indexPathForSelectedRow already names
// the row inside didSelectRowAtIndexPath. Tapping the selected row again reports it again.
void TableView::selectRowFromInput(const IndexPath& indexPath) {
    selectRowAtIndexPath(indexPath, false);
    if (std::shared_ptr<TableViewDelegate> listener = delegate())
        listener->didSelectRowAtIndexPath(*this, indexPath);
}

void TableView::cancelRowTouch() {
    if (!touchedRow_)
        return;
    if (TableViewCellPtr cell = cellForRowAtIndexPath(*touchedRow_))
        cell->setHighlighted(false);
    touchedRow_.reset();
}

void TableView::draggingWillBegin() {
    cancelRowTouch();
}

void TableView::contentOffsetDidChange() {
    ScrollView::contentOffsetDidChange();
    layoutBackgroundView();
    // With stale data, tiling waits for the layout pass that reloads; otherwise cells would be
    // requested for rows the data source may no longer have.
    if (dataLoaded_)
        tileCells();
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (!dataLoaded_) {
        reloadData();
    } else {
        // Only the width follows the bounds here. The height is the sum from loadData, and row
        // heights are not asked for again when the table is resized.
        setContentSize({bounds().width(), contentSize().height});
        tileCells();
    }
    layoutBackgroundView();
}

} // namespace ui
