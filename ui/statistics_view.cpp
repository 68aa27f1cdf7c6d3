/// @file statistics_view.cpp The statistics view's pages and the grids' make-up.
#include "ui/statistics_view.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "ui/window_layouts.h"
#include "ui/window_zoom.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

void ShowStatisticsGrid(QTableWidget* grid, const StatisticsGrid& rows)
{
    for (int r = 0; r < kStatisticsDataRows; ++r)
        for (int col = 0; col < kStatisticsColumns; ++col) {
            auto* item = new QTableWidgetItem(Q(rows[r][col]));
            if (col >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, col, item);
        }
}

}  // namespace

void SetUpGrid(QTableWidget* grid, std::span<const int> columnWidths)
{
    QHeaderView* rows = grid->verticalHeader();
    rows->hide();
    // Rows of the layout's height whatever the style would make of the font; the statistics
    // grids are set up only once their pages belong to the window (before, rows grew to 18).
    // Columns and rows are kept at 100 % for the zoom to scale.
    SetGridLayout(*grid, columnWidths, kGridRowHeight, 100);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void HighlightOwnRows(QTableWidget& grid, const GameState& s)
{
    // The player finds the own company at a glance among the others.
    const int c = s.CurrentCompany;
    if (c < 0 || c >= kCompanies)
        return;
    const QString own = Q(s.CompanyName[c]);
    for (int r = 0; r < grid.rowCount(); ++r) {
        QTableWidgetItem* first = grid.item(r, 0);
        const bool mine = first && !own.isEmpty() && first->text() == own;
        for (int col = 0; col < grid.columnCount(); ++col)
            if (QTableWidgetItem* item = grid.item(r, col))
                item->setBackground(mine ? QBrush(kOwnRowColour) : QBrush());
    }
}

StatisticsView::StatisticsView(QTabWidget& pages, const GameState& state) : QObject(&pages), tabs_(pages), state_(state)
{
    auto sheet = [this](const WindowLayout& layout, QLabel*& choiceLabel, QComboBox*& choice, QLabel*& sortLabel,
                        QComboBox*& sort, QTableWidget*& grid, void (StatisticsView::*choiceChange)(),
                        void (StatisticsView::*sortChange)()) {
        auto* page = new QWidget;
        const BuiltControls c = BuildControls(*page, layout);
        pages_[&layout == &kTownsPageLayout ? 0 : 1] = c;
        // Each page: the choice's label and list, the sort key's label and list, the grid.
        choiceLabel = c.Get<QLabel>(layout.Controls[0].Name);
        choice = c.Get<QComboBox>(layout.Controls[1].Name);
        sortLabel = c.Get<QLabel>(layout.Controls[2].Name);
        sort = c.Get<QComboBox>(layout.Controls[3].Name);
        grid = c.Get<QTableWidget>(layout.Controls[4].Name);
        for (int key = 0; key < 5; ++key)
            sort->addItem(QString());
        grid->setRowCount(kStatisticsDataRows);
        grid->setColumnCount(kStatisticsColumns);
        // Only a choice by the player re-sorts: filling the lists programmatically must not.
        connect(choice, &QComboBox::activated, this, choiceChange);
        connect(sort, &QComboBox::activated, this, sortChange);
        return page;
    };
    TabSheet1 = sheet(kTownsPageLayout, Label1, ComboBox1, Label2, ComboBox2, StringGrid3, &StatisticsView::TownChosen,
                      &StatisticsView::TownSortChosen);
    TabSheet2 = sheet(kCompaniesPageLayout, Label3, ComboBox3, Label4, ComboBox4, StringGrid4,
                      &StatisticsView::CompanyChosen, &StatisticsView::CompanySortChosen);
    tabs_.addTab(TabSheet1, QString());
    tabs_.addTab(TabSheet2, QString());
    // Set up once the pages belong to the window, so they have its font and style.
    SetUpGrid(StringGrid3, kStatisticsGridColumnWidths);
    SetUpGrid(StringGrid4, kStatisticsGridColumnWidths);
    // A click on a column's heading sorts by it: the columns are the sort keys in their order.
    auto sortByHeading = [this](QTableWidget* grid, QComboBox* sort, void (StatisticsView::*change)()) {
        grid->horizontalHeader()->setSectionsClickable(true);
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, sort, change](int column) {
            sort->setCurrentIndex(column);
            (this->*change)();
        });
    };
    sortByHeading(StringGrid3, ComboBox2, &StatisticsView::TownSortChosen);
    sortByHeading(StringGrid4, ComboBox4, &StatisticsView::CompanySortChosen);
}

void StatisticsView::Refresh()
{
    // A fresh snapshot in company, town, brand order; the tabs then sort it in turn.
    RefreshStatisticsTable(state_, table_);
    const QSignalBlocker block1(ComboBox1);
    const QSignalBlocker block3(ComboBox3);
    const StatisticsChoice opening = OpeningStatisticsChoice(state_, choice_);
    ComboBox1->clear();
    for (const std::string& town : state_.TownName)
        ComboBox1->addItem(Q(town));
    ComboBox1->setCurrentIndex(opening.Town);
    ComboBox2->setCurrentIndex(opening.TownSort);
    FillTownsGrid();
    ComboBox3->clear();
    for (const std::string& company : state_.CompanyName)
        ComboBox3->addItem(Q(company));
    ComboBox3->setCurrentIndex(opening.Company);
    ComboBox4->setCurrentIndex(opening.CompanySort);
    FillCompaniesGrid();
}

void StatisticsView::FillTownsGrid()
{
    ShowStatisticsGrid(StringGrid3, FillStatisticsGrid(state_, table_, StatisticsTab::Towns, ComboBox1->currentIndex(),
                                                       ComboBox2->currentIndex()));
    HighlightOwnRows(*StringGrid3, state_);
}

void StatisticsView::FillCompaniesGrid()
{
    ShowStatisticsGrid(StringGrid4, FillStatisticsGrid(state_, table_, StatisticsTab::Companies,
                                                       ComboBox3->currentIndex(), ComboBox4->currentIndex()));
}

void StatisticsView::TownChosen()
{
    choice_.Town = ComboBox1->currentIndex();
    FillTownsGrid();
}

void StatisticsView::TownSortChosen()
{
    choice_.TownSort = ComboBox2->currentIndex();
    FillTownsGrid();
}

void StatisticsView::CompanyChosen()
{
    choice_.Company = ComboBox3->currentIndex();
    FillCompaniesGrid();
}

void StatisticsView::CompanySortChosen()
{
    choice_.CompanySort = ComboBox4->currentIndex();
    FillCompaniesGrid();
}

void StatisticsView::ApplyLanguage(Language language)
{
    const StatisticsViewTexts texts = StatisticsTexts(language);
    tabs_.setTabText(0, Q(texts.TabCaptions[0]));
    tabs_.setTabText(1, Q(texts.TabCaptions[1]));
    Label1->setText(Q(texts.ChoiceLabels[0]));
    Label3->setText(Q(texts.ChoiceLabels[1]));
    Label2->setText(Q(texts.SortLabel));
    Label4->setText(Q(texts.SortLabel));
    for (QLabel* label : {Label1, Label2, Label3, Label4})
        label->adjustSize();
    // Only the words change: the chosen key and the snapshot's order stay.
    for (int key = 0; key < 5; ++key) {
        ComboBox2->setItemText(key, Q(texts.TownsSortKeys[key]));
        ComboBox4->setItemText(key, Q(texts.CompaniesSortKeys[key]));
    }
    QStringList towns, companies;
    for (int col = 0; col < kStatisticsColumns; ++col) {
        towns << Q(texts.TownsHeading[col]);
        companies << Q(texts.CompaniesHeading[col]);
    }
    StringGrid3->setHorizontalHeaderLabels(towns);
    StringGrid4->setHorizontalHeaderLabels(companies);
}
