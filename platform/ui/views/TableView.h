#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/IndexPath.h"
#include "platform/ui/views/PrototypeCellRegistry.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TableViewCell.h"
#include "platform/ui/views/ViewTemplate.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

class TableView;

/// Supplies a table view's rows.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::int64_t numberOfSectionsInTableView(TableView& tableView);
    virtual std::int64_t numberOfRowsInSection(TableView& tableView, std::int64_t section) = 0;
    /// Usually a cell from tableView.dequeueReusableCellWithIdentifier.
    virtual TableViewCellPtr cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};

/// Told about a table view's rows and scrolling; every call has a default.
class TableViewDelegate : public ScrollViewDelegate {
public:
    /// Defaults to the table view's rowHeight.
    virtual float heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    /// Just before `cell` joins the table for `indexPath`.
    virtual void willDisplayCell(TableView& tableView, const TableViewCellPtr& cell,
                                 const IndexPath& indexPath);
};

enum class TableViewCellSeparatorStyle : std::int64_t { None = 0, SingleLine = 1 };

/// A scroll view of rows in sections, one column. Only the rows in view (plus a small margin) have
/// cells; rows scrolled away give their cells back to a reuse pool per reuse identifier, from which
/// dequeueReusableCellWithIdentifier hands them out again. Data source and delegate are held weakly:
/// when one has gone, the table has no rows or uses the defaults. Main thread only.
class TableView : public ScrollView, public PrototypeCellRegistry {
public:
    static constexpr float kDefaultRowHeight = 44;
    /// Rows this far outside the bounds still get their cells, so a short scroll shows no gap.
    static constexpr float kPreloadMargin = 44;

    using CellFactory = std::function<TableViewCellPtr()>;

    static std::shared_ptr<TableView> create(const graphics::Rect& frame = {});
    explicit TableView(const graphics::Rect& frame = {});
    ~TableView() override;

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    /// Also the scroll view's delegate.
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate);

    float rowHeight() const { return rowHeight_; }
    void setRowHeight(float height);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    const graphics::Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const graphics::Color& color);
    /// Behind every row, filling the bounds; it does not scroll.
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr view);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows);

    // Cells.
    /// Cells for `identifier` are built by this nib (its first top-level object is the cell).
    void registerNib(std::shared_ptr<ViewTemplate> nib, const std::string& identifier);
    void registerCellFactory(const std::string& identifier, CellFactory factory);
    /// A storyboard's prototype cell; the same as registerNib.
    void registerPrototypeCell(const std::string& reuseIdentifier,
                               std::shared_ptr<ViewTemplate> prototype) override;
    /// A cell from the reuse pool of `identifier` (after its prepareForReuse), else a new one from the
    /// registered nib or factory, sized to the row. An identifier nothing is registered for, or a nib
    /// that builds no cell, gives a clear line on stderr and a plain cell.
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                       const IndexPath& indexPath);

    // Rows.
    /// Asks the data source and the delegate again and rebuilds the cells in view.
    void reloadData();
    std::int64_t numberOfSections();
    std::int64_t numberOfRowsInSection(std::int64_t section);
    /// The row's rectangle in content coordinates; the zero rectangle for a row that does not exist.
    graphics::Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    /// The row under `point` (content coordinates), if any.
    std::optional<IndexPath> indexPathForRowAtPoint(graphics::Point point);
    /// The cell shown for the row; nullptr when the row is not in view.
    TableViewCellPtr cellForRowAtIndexPath(const IndexPath& indexPath);
    /// In row order.
    std::vector<TableViewCellPtr> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();

    // Selection (one row at a time).
    std::optional<IndexPath> indexPathForSelectedRow() const { return selectedRow_; }
    /// Selects from code: no delegate call.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    /// Selects as the user does (a tap, the Return key): the delegate hears of it.
    void selectRowFromInput(const IndexPath& indexPath);

    // Touches on rows, as the window delivers them (content coordinates): a touch down highlights the
    // row, a release on the same row selects it and tells the delegate; a drag cancels the touch.
    void beginRowTouch(graphics::Point point);
    void endRowTouch(graphics::Point point);
    void cancelRowTouch();

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;
    void draggingWillBegin() override;

private:
    struct Row {
        IndexPath indexPath;
        float y;
        float height;
    };

    void loadDataIfNeeded();
    void loadData();
    void tileCells();
    void recycle(const TableViewCellPtr& cell);
    TableViewCellPtr makeCell(const std::string& identifier);
    TableViewCellPtr cellForRow(const IndexPath& indexPath);
    std::optional<std::size_t> rowNumber(const IndexPath& indexPath) const;
    void applySeparator(TableViewCell& cell) const;
    void layoutBackgroundView();

    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    float rowHeight_ = kDefaultRowHeight;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    graphics::Color separatorColor_{0.78f, 0.78f, 0.8f, 1};
    ViewPtr backgroundView_;
    bool allowsSelection_ = true;

    std::unordered_map<std::string, std::shared_ptr<ViewTemplate>> nibs_;
    std::unordered_map<std::string, CellFactory> factories_;
    std::unordered_map<std::string, std::vector<TableViewCellPtr>> reusePool_;

    // Every row of every section in order, with its place in the content.
    std::vector<Row> rows_;
    std::vector<std::int64_t> sectionStarts_;
    bool dataLoaded_ = false;
    std::map<IndexPath, TableViewCellPtr> visibleCells_;
    std::optional<IndexPath> selectedRow_;
    std::optional<IndexPath> touchedRow_;
    // True while the data source is being asked (loading rows or tiling cells).
    bool updating_ = false;
};

} // namespace ui
