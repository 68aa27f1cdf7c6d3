/// @file statistics_view.h The statistics view over the map: the Towns and Companies pages with
/// their choices, sort keys and grids, filled from a snapshot of the game; and the make-up the
/// window's grids share.
#pragma once

#include <QColor>
#include <QObject>
#include <span>

#include "commands/statistics.h"
#include "game/game_state.h"
#include "game/text.h"
#include "ui/layout_builder.h"

class QComboBox;
class QLabel;
class QTabWidget;
class QTableWidget;

/// The background of the player's own rows in the market-share and statistics grids.
inline const QColor kOwnRowColour(255, 242, 178);

/// Height of every grid row, the heading included.
inline constexpr int kGridRowHeight = 16;

/// The make-up all four grids share: rows of 16 pixels under a heading of 16, figures to read
/// rather than pick (no highlighted cell or heading, no editing), a vertical scroll bar.
void SetUpGrid(QTableWidget* grid, std::span<const int> columnWidths);

/// Marks the rows of the player's own company in a grid whose first column names companies.
void HighlightOwnRows(QTableWidget& grid, const GameState& s);

/// The statistics view's widgets, named as on the window (and as their object names).
struct StatisticsWidgets {
    QWidget* TabSheet1 = nullptr;         ///< "Towns"
    QWidget* TabSheet2 = nullptr;         ///< "Companies"
    QLabel* Label1 = nullptr;             ///< town choice
    QLabel* Label2 = nullptr;             ///< sort key (Towns)
    QLabel* Label3 = nullptr;             ///< company choice
    QLabel* Label4 = nullptr;             ///< sort key (Companies)
    QComboBox* ComboBox1 = nullptr;       ///< towns
    QComboBox* ComboBox2 = nullptr;       ///< sort keys of the Towns tab
    QComboBox* ComboBox3 = nullptr;       ///< companies
    QComboBox* ComboBox4 = nullptr;       ///< sort keys of the Companies tab
    QTableWidget* StringGrid3 = nullptr;  ///< one town's companies and brands
    QTableWidget* StringGrid4 = nullptr;  ///< one company's towns and brands
};

/// The two pages of the statistics view. What the player chose last is kept while the program
/// runs; the figures are a snapshot taken when the view opens.
class StatisticsView : public QObject, public StatisticsWidgets {
public:
    /// Builds both pages into the view's tab widget, which must already belong to the window
    /// (the grids take its font and style).
    StatisticsView(QTabWidget& pages, const GameState& state);

    /// A fresh snapshot of the game shown on both pages, at the choices kept or, the first time,
    /// the opening ones.
    void Refresh();
    /// The player chose in a list: the choice is kept and its page filled again.
    void TownChosen();
    void TownSortChosen();
    void CompanyChosen();
    void CompanySortChosen();
    /// The pages' captions, labels, sort keys and headings in the language; what is chosen and
    /// the snapshot's order stay.
    void ApplyLanguage(Language language);
    /// The controls of each page as their tables built them (the zoom places them).
    const std::array<BuiltControls, 2>& Pages() const { return pages_; }

private:
    void FillTownsGrid();
    void FillCompaniesGrid();

    QTabWidget& tabs_;
    const GameState& state_;
    StatisticsTable table_;    ///< the snapshot, sorted by the page shown last
    StatisticsChoice choice_;  ///< what the player chose last
    std::array<BuiltControls, 2> pages_;
};
