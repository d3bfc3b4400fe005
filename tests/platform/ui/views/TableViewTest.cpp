/*
 * Exercises `TableView` from filling and scrolling to selection, reloads and storyboard setup. The
 * fixture gives it 10000 rows; on a reload the table asks `Rows` for counts and heights, then for
 * cells, which `Rows` dequeues under the identifier "Row" and labels. The registered factory and
 * the cells count creations and reuses through shared integers, so a test can tell a new cell from
 * a recycled one. The table does not own its data source or delegate, so a test has to hold them
 * for as long as they should answer.
 */
#include "platform/ui/views/TableView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/storyboard/Nib.h"
#include "platform/ui/storyboard/UIKitTableClasses.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ui {
namespace {

using graphics::Point;
using graphics::Rect;

constexpr float kTableHeight = 480;

/// Counts how often the table hands a cell out again.
class CountingCell : public TableViewCell {
public:
    // All cells of a fixture add to the same integer, so the total outlives any one cell.
    explicit CountingCell(std::shared_ptr<int> reuses) : reuses_(std::move(reuses)) {}
    // The base class must run too: it clears state such as the selection, which would otherwise
    // show up in the next row.
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        ++*reuses_;
    }

private:
    std::shared_ptr<int> reuses_;
};

/// A data source and delegate of `rows` rows, optionally with their own heights.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::int64_t rows = 0;
    // While empty, the default of `TableViewDelegate` applies, which follows the table's
    // `rowHeight`.
    std::function<float(const IndexPath&)> height;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> displayed;

    std::int64_t numberOfRowsInSection(TableView&, std::int64_t) override { return rows; }
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override {
        TableViewCellPtr cell = table.dequeueReusableCellWithIdentifier("Row", indexPath);
        // Set on every call, because a recycled cell still carries the text of its former row.
        cell->textLabel()->setText("row " + std::to_string(indexPath.row));
        return cell;
    }
    float heightForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override {
        return height ? height(indexPath) : TableViewDelegate::heightForRowAtIndexPath(table, indexPath);
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) override {
        selected.push_back(indexPath);
    }
    void willDisplayCell(TableView&, const TableViewCellPtr&, const IndexPath& indexPath) override {
        displayed.push_back(indexPath);
    }
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        rows->rows = 10000;
        // The factory has to be registered before the reload, since filling the table dequeues
        // "Row". The lambda copies the shared pointers and does not refer to the fixture.
        table->registerCellFactory("Row", [made = made, reuses = reuses] {
            ++*made;
            return std::make_shared<CountingCell>(reuses);
        });
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->reloadData();
    }

    /// The rows in view must be exactly those that meet the bounds widened by the preload margin.
    void expectContiguousVisibleRows() {
        const std::vector<IndexPath> visible = table->indexPathsForVisibleRows();
        ASSERT_FALSE(visible.empty());
        // The same margin is added above and below, so up to one margin's worth of rows outside
        // the bounds counts as visible.
        const float top = table->contentOffset().y - TableView::kPreloadMargin;
        const float bottom = table->contentOffset().y + kTableHeight + TableView::kPreloadMargin;
        for (std::size_t i = 0; i < visible.size(); ++i) {
            const Rect rect = table->rectForRowAtIndexPath(visible[i]);
            EXPECT_LT(rect.minY(), bottom);
            EXPECT_GT(rect.maxY(), top);
            // Checks two things at once: the row really has a cell, and the cell lies exactly on
            // the row's rectangle.
            EXPECT_EQ(table->cellForRowAtIndexPath(visible[i])->frame(), rect);
            if (i > 0) {
                // Neighbouring entries must be consecutive rows; a gap would leave a hole in the
                // list.
                EXPECT_EQ(visible[i].row, visible[i - 1].row + 1);
            }
        }
    }

    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<TableView> table = TableView::create({0, 0, 320, kTableHeight});
    std::shared_ptr<int> made = std::make_shared<int>(0);
    std::shared_ptr<int> reuses = std::make_shared<int>(0);
};

TEST_F(TableViewTest, BuildsOnlyTheRowsInViewAndReusesThemWhileScrolling) {
    // 480 points plus a 44-point margin below: rows 0 to 11.
    EXPECT_EQ(table->visibleCells().size(), 12u);
    EXPECT_EQ(*made, 12);
    EXPECT_EQ(table->contentSize().height, 10000 * 44.0f);
    expectContiguousVisibleRows();

    // Steps of 100 points bring two or three new rows each time, so cells leave at the top while
    // others are needed at the bottom.
    for (float y = 0; y <= 20000; y += 100)
        table->setContentOffset({0, y});
    expectContiguousVisibleRows();
    // 20000 / 44 is 454 in whole numbers, the row at the top edge; the preload margin adds the one
    // above it, row 453.
    EXPECT_EQ(table->indexPathsForVisibleRows().front().row, 20000 / 44 - 1);
    // Only one screen's worth of cells ever exists; everything else came from the pool.
    EXPECT_LE(*made, 16);
    // Some 467 rows have come into view with at most 16 cells made, so well over 400 had to be
    // recycled.
    EXPECT_GT(*reuses, 400);
    for (const TableViewCellPtr& cell : table->visibleCells()) {
        EXPECT_EQ(cell->superview(), table);
    }
    // A row that has scrolled away has no cell any more, even though the row itself still exists.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
}

TEST_F(TableViewTest, AJumpFarDownShowsTheRowsThere) {
    table->setContentOffset({0, 44 * 5000});
    const std::vector<IndexPath> visible = table->indexPathsForVisibleRows();
    // Row 5000 starts at the offset, and the margin of 44 takes in the row above. Row 4998 ends
    // exactly on the widened edge and does not count.
    EXPECT_EQ(visible.front().row, 4999);
    // The lower limit is 220000 + 480 + 44 = 220524, and 220524 / 44 is about 5011.9.
    EXPECT_EQ(visible.back().row, 5011);
    EXPECT_EQ(*table->cellForRowAtIndexPath({0, 5000})->textLabel()->text(), "row 5000");
    expectContiguousVisibleRows();
}

TEST_F(TableViewTest, ReloadingWithFewerRowsDropsTheRestAndShowsTheEnd) {
    table->setContentOffset({0, 44 * 5000});
    // Holding the cells keeps the dropped ones alive, so their superviews can be examined after
    // the reload.
    const std::vector<TableViewCellPtr> before = table->visibleCells();
    rows->rows = 3;
    table->reloadData();

    // Three rows are 132 points, less than the table's height, so the old offset has to be pulled
    // back to the top.
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->indexPathsForVisibleRows(), (std::vector<IndexPath>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    std::size_t stillShown = 0;
    for (const TableViewCellPtr& cell : before)
        stillShown += cell->superview() != nullptr;
    // The three rows are shown by cells from before the reload, and the other old cells have left
    // the table.
    EXPECT_EQ(stillShown, 3u);

    rows->rows = 0;
    table->reloadData();
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_EQ(table->contentSize().height, 0);
}

TEST_F(TableViewTest, RowsTakeTheirOwnHeights) {
    rows->rows = 4;
    rows->height = [](const IndexPath& indexPath) {
        // Heights of 20, 30, 40 and 50: row 3 starts at 20 + 30 + 40 = 90, and the content is 140
        // high.
        return 20.0f + 10.0f * static_cast<float>(indexPath.row);
    };
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}), Rect(0, 90, 320, 50));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->frame(), Rect(0, 90, 320, 50));
    EXPECT_EQ(table->contentSize().height, 140);
    // Row 2 covers 50 up to 90, so 89.5 is still inside it. The lower edge does not belong to a
    // row: 140, the end of the content, gives none.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 89.5f}), (IndexPath{0, 2}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 140}), std::nullopt);
    // An index past the last row gives an empty rectangle instead of failing.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 4}), Rect::zero());

    // With the `height` function removed below, the delegate falls back to this value.
    table->setRowHeight(88);
    rows->height = nullptr;
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), Rect(0, 88, 320, 88));
}

TEST_F(TableViewTest, WillDisplayCellPrecedesEachNewRow) {
    // The reload in `SetUp` has already announced the first twelve rows; the list is cleared so
    // that only the scroll is measured.
    EXPECT_EQ(rows->displayed.size(), 12u);
    rows->displayed.clear();
    table->setContentOffset({0, 44});
    // The lower limit moves from 524 to 568. Row 12 starts at 528 and comes in, row 13 at 572 does
    // not, and rows already showing are not announced again.
    EXPECT_EQ(rows->displayed, (std::vector<IndexPath>{{0, 12}}));
}

TEST_F(TableViewTest, DequeueFromARegisteredNibOrFactoryAndAPlainCellOtherwise) {
    // The nib document names "UITableViewCell", which must be registered before the nib can create
    // one.
    registerUIKitTableClasses();
    foundation::ErrorPtr error;
    const std::string document =
        R"({"objects": [{"id": "cell", "class": "UITableViewCell", "attributes": {"selectionStyle": 0}}]})";
    std::shared_ptr<Nib> nib =
        Nib::nibWithData({reinterpret_cast<const std::uint8_t*>(document.data()), document.size()},
                         "NothingFoundCell", &error);
    // The streamed message is evaluated only when the check fails, so the error is not touched on
    // success.
    ASSERT_NE(nib, nullptr) << error->localizedDescription();
    table->registerNib(nib, "NothingFound");
    const TableViewCellPtr fromNib = table->dequeueReusableCellWithIdentifier("NothingFound", {0, 1});
    ASSERT_NE(fromNib, nullptr);
    // The identifier comes from the registration; the document does not contain it.
    EXPECT_EQ(fromNib->reuseIdentifier(), "NothingFound");
    EXPECT_EQ(fromNib->selectionStyle(), TableViewCellSelectionStyle::None);
    // The cell already has the rectangle of the row it was requested for, row 1, starting at 44.
    EXPECT_EQ(fromNib->frame(), Rect(0, 44, 320, 44));
    // The first cell was handed out and not returned to the pool, so the same request has to build
    // another.
    EXPECT_NE(table->dequeueReusableCellWithIdentifier("NothingFound", {0, 1}), fromNib);

    // A factory may return null; the table must then behave as it does for an unknown identifier.
    table->registerCellFactory("Broken", [] { return TableViewCellPtr(); });
    struct Case {
        std::string identifier;
        std::string line;
    };
    // Both cases write exactly one line to stderr and still give a plain cell with the requested
    // identifier, so a data source does not receive null.
    for (const Case& c : std::vector<Case>{
             {"Nope", "TableView: no cell registered for reuse identifier \"Nope\"\n"},
             {"Broken", "TableView: the factory for reuse identifier \"Broken\" gives no cell\n"},
         }) {
        ::testing::internal::CaptureStderr();
        // The capture encloses just this call, so the comparison below sees no output from
        // anything else.
        const TableViewCellPtr cell = table->dequeueReusableCellWithIdentifier(c.identifier, {0, 0});
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->reuseIdentifier(), c.identifier);
    }
}

TEST_F(TableViewTest, AStoryboardPrototypeReachesTheTableAsANib) {
    registerUIKitTableClasses();
    auto created =
        std::dynamic_pointer_cast<TableView>(foundation::ClassRegistry::shared().create("UITableView"));
    ASSERT_NE(created, nullptr);
    // Goes through `RuntimeObject` first, as for a caller that knows nothing of tables, and then
    // casts across to the interface. This works only if the created table implements both.
    auto registry = std::dynamic_pointer_cast<PrototypeCellRegistry>(
        std::static_pointer_cast<foundation::RuntimeObject>(created));
    ASSERT_NE(registry, nullptr);
    const std::string document = R"({"objects": [{"id": "cell", "class": "UITableViewCell"}]})";
    registry->registerPrototypeCell(
        "StationCell",
        Nib::nibWithData({reinterpret_cast<const std::uint8_t*>(document.data()), document.size()},
                         "prototype"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(created->dequeueReusableCellWithIdentifier("StationCell", {0, 0})->reuseIdentifier(),
              "StationCell");
    // The silence is the real proof: the plain fallback cell would carry the identifier
    // "StationCell" as well, but it would have written a line to stderr.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(TableViewTest, TouchSelectsOnReleaseOverTheSameRow) {
    // 100 / 44 is about 2.3, so the touch lands in row 2, which covers 88 to 132; the release at
    // 110 is still inside.
    table->beginRowTouch({10, 100});
    const TableViewCellPtr cell = table->cellForRowAtIndexPath({0, 2});
    EXPECT_TRUE(cell->isHighlighted());
    // Touching down only highlights; the delegate hears of a selection on release.
    EXPECT_TRUE(rows->selected.empty());
    table->endRowTouch({12, 110});
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));

    table->deselectRowAtIndexPath({0, 2}, false);
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

    // Released over another row, or the list is dragged: nothing is chosen.
    table->beginRowTouch({10, 100});
    // 200 lies in row 4, not the row touched.
    table->endRowTouch({10, 200});
    table->beginRowTouch({10, 100});
    // A drag takes over the touch and removes the highlight, so the release that follows selects
    // nothing even though it is over the same row.
    table->beginDrag({10, 100});
    EXPECT_FALSE(cell->isHighlighted());
    table->endRowTouch({10, 100});
    table->endDrag({0, 0});
    table->setAllowsSelection(false);
    table->beginRowTouch({10, 100});
    table->endRowTouch({10, 100});
    // Still the single selection from the first touch.
    EXPECT_EQ(rows->selected.size(), 1u);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableViewTest, SelectionFromCodeFollowsTheRowIntoANewCell) {
    table->selectRowAtIndexPath({0, 1}, false);
    // One row at a time: selecting row 3 deselects row 1.
    table->selectRowAtIndexPath({0, 3}, false);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    // The delegate is told about selections made by touch, not about those made from code.
    EXPECT_TRUE(rows->selected.empty());

    // Offset 4400 is row 100, far enough for rows 1 and 3 to lose their cells. On the way back the
    // selection has to come from the stored index path, because the cells may have served other
    // rows meanwhile.
    table->setContentOffset({0, 4400});
    table->setContentOffset({0, 0});
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
}

TEST_F(TableViewTest, ADataSourceOrDelegateThatHasGoneIsNotCalled) {
    rows->height = [](const IndexPath&) { return 10.0f; };
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 10);

    auto delegateOnly = std::make_shared<Rows>();
    std::weak_ptr<Rows> watch = delegateOnly;
    // Replaces `rows` as the delegate, while `rows` remains the data source.
    table->setDelegate(delegateOnly);
    delegateOnly.reset();
    ASSERT_TRUE(watch.expired());
    table->reloadData();
    // With the delegate gone the height returns to the table's own 44. The 10 from `rows` no
    // longer counts, because heights are asked of the delegate.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 44);
    table->beginRowTouch({10, 50});
    table->endRowTouch({10, 50});
    // 50 lies in row 1 at the default height; selecting by touch works without a delegate.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(rows->selected.empty());

    // The last owner of the data source lets go, and the table then has no sections at all, not
    // merely empty ones.
    rows.reset();
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_TRUE(table->visibleCells().empty());
}

/// Reloads the table from inside the calls that fill it.
class ReloadingRows : public Rows {
public:
    bool reloadWhileCounting = false;
    std::int64_t numberOfRowsInSection(TableView& table, std::int64_t section) override {
        // The flag is still set during the nested call, so a table that counted again at once
        // would never return; the request has to wait.
        if (reloadWhileCounting)
            table.reloadData();
        return Rows::numberOfRowsInSection(table, section);
    }
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override {
        if (indexPath.row == 1) {
            // Changes the count in the middle of a fill: the table may be working with 50 rows
            // when only two are left.
            rows = 2;
            table.reloadData();
        }
        return Rows::cellForRowAtIndexPath(table, indexPath);
    }
};

TEST_F(TableViewTest, ADataSourceThatReloadsWhileAskedGetsItsRowsOnTheNextPass) {
    auto reloading = std::make_shared<ReloadingRows>();
    reloading->rows = 50;
    reloading->reloadWhileCounting = true;
    table->setDataSource(reloading);
    table->reloadData();
    // With the flag off the count can finish, and the layout call gives a waiting reload its turn.
    reloading->reloadWhileCounting = false;
    table->layoutIfNeeded();
    // The request for row 1 has cut the count to 2, and the table must end up with those two rows
    // and no leftovers of the 50.
    EXPECT_EQ(table->indexPathsForVisibleRows(), (std::vector<IndexPath>{{0, 0}, {0, 1}}));
}

TEST_F(TableViewTest, BackgroundViewStaysBehindTheRowsAndStill) {
    auto background = View::create();
    table->setBackgroundView(background);
    table->setContentOffset({0, 300});
    // First among the subviews means drawn beneath the rows.
    EXPECT_EQ(table->subviews().front(), background);
    // The frame's y follows the offset of 300, which keeps the background still on screen while
    // the rows move.
    EXPECT_EQ(background->frame(), Rect(0, 300, 320, kTableHeight));
}

TEST(TableViewCellTest, SelectionShowsTheSelectedBackgroundUnlessTheStyleIsNone) {
    auto cell = TableViewCell::create(TableViewCellStyle::Subtitle, "Cell");
    auto selection = View::create();
    cell->setSelectedBackgroundView(selection);
    // The background is not added to the cell until a highlight or selection needs it.
    EXPECT_EQ(selection->superview(), nullptr);
    cell->setHighlighted(true);
    EXPECT_EQ(selection->superview(), cell);
    EXPECT_EQ(selection->alpha(), 1);
    EXPECT_TRUE(cell->textLabel()->isHighlighted());
    cell->setHighlighted(false);
    // Removing the highlight fades the background out through its alpha.
    EXPECT_EQ(selection->alpha(), 0);

    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setSelected(true);
    // The style None affects only the look: the cell is still selected, and the background stays
    // hidden.
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(selection->alpha(), 0);

    cell->prepareForReuse();
    EXPECT_FALSE(cell->isSelected());
    // The detail label belongs to the Subtitle style and survives reuse; a cell of the default
    // style has none.
    EXPECT_NE(cell->detailTextLabel(), nullptr);
    EXPECT_EQ(TableViewCell::create()->detailTextLabel(), nullptr);
}

TEST(TableViewCellTest, StoryboardKeysReachTheTableClasses) {
    registerUIKitTableClasses();
    foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
    auto table = std::dynamic_pointer_cast<TableView>(registry.create("UITableView"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(
        registry.setValueForKey(*table, "rowHeight", foundation::Object(foundation::Number::withDouble(88))),
        nullptr);
    EXPECT_EQ(
        registry.setValueForKey(*table, "separatorStyle", foundation::Object(foundation::Number::withInt(0))),
        nullptr);
    EXPECT_EQ(table->rowHeight(), 88);
    EXPECT_EQ(table->separatorStyle(), TableViewCellSeparatorStyle::None);

    // A storyboard connects a controller, which is a runtime object adopting the protocols.
    struct Controller : foundation::RuntimeObject, Rows {};
    auto controller = std::make_shared<Controller>();
    controller->rows = 2;
    EXPECT_EQ(registry.setObjectForKey(*table, "dataSource", controller), nullptr);
    EXPECT_EQ(registry.setObjectForKey(*table, "delegate", controller), nullptr);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    // A runtime object that does not implement the data source interface is refused with an error.
    EXPECT_NE(registry.setObjectForKey(*table, "dataSource", std::make_shared<foundation::RuntimeObject>()),
              nullptr);

    auto cell = std::dynamic_pointer_cast<TableViewCell>(registry.create("UITableViewCell"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(
        registry.setValueForKey(*cell, "selectionStyle", foundation::Object(foundation::Number::withInt(2))),
        nullptr);
    // The number is the style's place in the enum: 2 is Gray, as 0 was None for the cell in the
    // nib test.
    EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::Gray);
    // For these classes only creation by name is checked.
    for (const char* name : {"UIScrollView", "UIRefreshControl", "UISlider", "UISwitch"})
        EXPECT_NE(registry.create(name), nullptr) << name;
}

} // namespace
} // namespace ui
