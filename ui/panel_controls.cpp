/// @file panel_controls.cpp The command panel's controls: built, filled, read, focused, keyed,
/// translated and zoomed.
#include "ui/panel_controls.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

#include "commands/command_panel.h"
#include "commands/game_session.h"
#include "commands/statistics.h"
#include "ui/dialog_support.h"
#include "ui/keyboard.h"
#include "ui/language_tables.h"
#include "ui/price_forecast.h"
#include "ui/statistics_view.h"
#include "ui/window_layouts.h"
#include "ui/window_zoom.h"
#include "ui/zoom.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

/// A grid's heading and rows as the panel content gives them (row 0 the heading); a content
/// without them leaves the grid as it is.
template <typename Rows>
void ShowGridContent(QTableWidget* grid, const Rows& rows)
{
    if (rows.empty())
        return;
    QStringList heading;
    for (const std::string& cell : rows[0])
        heading << Q(cell);
    grid->setHorizontalHeaderLabels(heading);
    const int count = std::min(static_cast<int>(rows.size()), grid->rowCount() + 1);
    for (int r = 1; r < count; ++r)
        for (int col = 0; col < static_cast<int>(rows[r].size()) && col < grid->columnCount(); ++col)
            grid->setItem(r - 1, col, new QTableWidgetItem(Q(rows[r][col])));
}

}  // namespace

PanelControls::PanelControls(QWidget& surface, GameSession& session)
    : surface_(surface), session_(session), controls_(BuildControls(surface, kMainWindowLayout))
{
    const BuiltControls& c = controls_;
    QPushButton** buttons[] = {&Button1, &Button2, &Button3, &Button4,  &Button5, &Button6,
                               &Button7, &Button8, &Button9, &Button10, &Button11};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        *buttons[i] = c.Get<QPushButton>("Button" + std::to_string(i + 1));
        (*buttons[i])->setAutoDefault(false);
    }
    QListWidget** lists[] = {&ListBox1, &ListBox2, &ListBox3, &ListBox4, &ListBox5, &ListBox6};
    for (size_t i = 0; i < std::size(lists); ++i)
        *lists[i] = c.Get<QListWidget>("ListBox" + std::to_string(i + 1));
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    for (size_t i = 0; i < std::size(edits); ++i)
        *edits[i] = c.Get<QLineEdit>("Edit" + std::to_string(i + 1));
    priceForecast_ = new PriceForecastLabels(session_, {Edit2, Edit3, Edit4});  // a child of Edit2

    StringGrid1 = c.Get<QTableWidget>("StringGrid1");
    StringGrid1->setRowCount(kSalesGridRows - 1);
    StringGrid1->setColumnCount(kSalesGridColumns);
    SetUpGrid(StringGrid1, kSalesGridColumnWidths);

    StringGrid2 = c.Get<QTableWidget>("StringGrid2");
    StringGrid2->setRowCount(kMarketShareRows - 1);
    StringGrid2->setColumnCount(kStatisticsColumns);
    SetUpGrid(StringGrid2, kMarketShareGridColumnWidths);
    // The five columns fill the grid beside its scroll bar; no sideways scrolling.
    StringGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    PageControl1 = c.Get<QTabWidget>("PageControl1");
    RadioButton1 = c.Get<QRadioButton>("RadioButton1");
    RadioButton2 = c.Get<QRadioButton>("RadioButton2");
    StatusBar1 = c.Get<QStatusBar>("StatusBar1");
}

void PanelControls::InstallKeys(QWidget& window, const QWidget& cover)
{
    SetPanelTabOrder(controls_);
    InstallPanelKeys(controls_, &window);
    // Enter is OK and Escape Cancel wherever the panel shows them; N ends the month, and only
    // from the command buttons, so that no Enter after a command can end it.
    auto key = [&window](QKeySequence sequence, QPushButton* button) {
        auto* shortcut = new QShortcut(sequence, &window);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
        return shortcut;
    };
    okKeys_ = {key(Qt::Key_Return, Button9), key(Qt::Key_Enter, Button9)};
    cancelKey_ = key(Qt::Key_Escape, Button10);
    nextTurnKey_ = key(kNextTurnKey, Button8);
    // Page Down and Page Up walk the towns, for a player without a mouse.
    for (const auto& [sequence, step] :
         {std::pair{QKeySequence(Qt::Key_PageDown), 1}, std::pair{QKeySequence(Qt::Key_PageUp), -1}}) {
        auto* shortcut = new QShortcut(sequence, &window);
        QObject::connect(shortcut, &QShortcut::activated, &window, [this, &cover, step = step] {
            if (!cover.isVisible())
                session_.StepTown(step);
        });
    }
}

QWidget* PanelControls::Control(PanelControl control) const
{
    QWidget* const widgets[] = {Button1,  Button2,     Button3,     Button4,     Button5,  Button6,  Button7,
                                Button8,  Button9,     Button10,    Button11,    ListBox1, ListBox2, ListBox3,
                                ListBox4, ListBox5,    ListBox6,    Edit1,       Edit2,    Edit3,    Edit4,
                                Edit5,    StringGrid1, StringGrid2, PageControl1};
    static_assert(std::size(widgets) == static_cast<size_t>(PanelControl::PageControl1) + 1);
    return widgets[static_cast<size_t>(control)];
}

void PanelControls::Fill(const PanelContent& content, bool keepInput)
{
    const PanelMode mode = session_.Panel().CommandMode;
    for (int i = 0; i <= static_cast<int>(PanelControl::PageControl1); ++i) {
        const auto control = static_cast<PanelControl>(i);
        Control(control)->setVisible(content.Shows(control));
    }
    // The language choice belongs to the start screen; every mode switch hides it.
    RadioButton1->setVisible(mode == PanelMode::None);
    RadioButton2->setVisible(mode == PanelMode::None);
    ShowOkAndCancelCaptions(content);
    for (QShortcut* ok : okKeys_)
        ok->setEnabled(content.Shows(PanelControl::Button9));
    // An ended game's Button10 opens a game: no Escape should do that.
    cancelKey_->setEnabled(content.Shows(PanelControl::Button10) && mode != PanelMode::GameOver);
    nextTurnKey_->setEnabled(session_.Comforts() && mode == PanelMode::Idle && content.Shows(PanelControl::Button8));
    auto fillList = [keepInput, &content](QListWidget* list, const std::vector<std::string>& entries,
                                          const std::vector<int>& values) {
        const int row = keepInput ? list->currentRow() : -1;
        const bool selected = keepInput && !list->selectedItems().isEmpty();
        list->clear();
        // Each row keeps what it stands for: OK makes the command from it, not from its words.
        for (size_t i = 0; i < entries.size(); ++i) {
            auto* item = new QListWidgetItem(Q(entries[i]), list);
            item->setData(Qt::UserRole, i < values.size() ? values[i] : kNoChoice);
        }
        if (selected && row >= 0 && row < list->count())
            list->setCurrentRow(row);
        // A single choice is made already, when the comforts say so; OK takes it.
        if (content.PreselectSingleEntry && list->count() == 1 && list->selectedItems().isEmpty())
            list->setCurrentRow(0);
    };
    fillList(ListBox1, content.ListBox1, content.ListBox1Values);
    fillList(ListBox2, content.ListBox2, content.ListBox2Values);
    fillList(ListBox3, content.ListBox3, content.ListBox3Values);
    fillList(ListBox4, content.ListBox4, content.ListBox4Values);
    fillList(ListBox5, content.ListBox5, content.ListBox5Values);
    fillList(ListBox6, content.ListBox6, content.ListBox6Values);
    if (!keepInput) {
        const std::pair<QLineEdit*, const std::string*> edits[] = {{Edit1, &content.Edit1},
                                                                   {Edit2, &content.Edit2},
                                                                   {Edit3, &content.Edit3},
                                                                   {Edit4, &content.Edit4},
                                                                   {Edit5, &content.Edit5}};
        for (size_t i = 0; i < std::size(edits); ++i) {
            const auto control = static_cast<PanelControl>(static_cast<int>(PanelControl::Edit1) + static_cast<int>(i));
            if (std::find(content.FilledEdits.begin(), content.FilledEdits.end(), control) != content.FilledEdits.end())
                edits[i].first->setText(Q(*edits[i].second));
        }
    }
    ShowGridContent(StringGrid1, content.SalesGrid);
    ShowGridContent(StringGrid2, content.MarketShares);
    // Last, so that the first field holds its text when the focus lands in it.
    if (mode != focusedMode_) {
        focusedMode_ = mode;
        FocusFirstControl(content);
    }
}

void PanelControls::ShowOkAndCancelCaptions(const PanelContent& content)
{
    const Language language = session_.State().Program.Language;
    Button9->setText(OkCaptionWithAccessKey(content.Mode, content.Button9Caption, language));
    Button10->setText(
        Q(content.Button10Caption.empty() ? kButtonTexts[9].Caption.In(language) : content.Button10Caption));
}

void PanelControls::FocusFirstControl(const PanelContent& content)
{
    if (content.Mode == PanelMode::None)
        return;
    // The command buttons wait for their keys; a command starts in its first field or list, a
    // mode without one on OK.
    if (content.Mode == PanelMode::Idle) {
        surface_.setFocus();
        return;
    }
    for (const std::string_view name : kPanelTabOrder) {
        QWidget* widget = controls_.Widget(name);
        for (const PanelControl control : content.Visible)
            if (Control(control) == widget && widget != Button10) {
                widget->setFocus();
                // A filled field is typed over, as Tab into it would have it.
                if (auto* edit = qobject_cast<QLineEdit*>(widget))
                    edit->selectAll();
                return;
            }
    }
}

std::optional<Command> PanelControls::GatherCommand() const
{
    const std::optional<CommandKind> kind = CommandOfMode(session_.Panel().CommandMode);
    if (!kind)
        return std::nullopt;
    // What the chosen row stands for; kNoChoice while the player has chosen none.
    auto chosen = [](const QListWidget* list) {
        const auto items = list->selectedItems();
        return items.isEmpty() ? kNoChoice : items.front()->data(Qt::UserRole).toInt();
    };
    auto typed = [](const QLineEdit* edit) { return edit->text().toStdString(); };
    Command c;
    c.Kind = *kind;
    switch (*kind) {
    case CommandKind::BuildBrewery:
        c.Brand = chosen(ListBox1);
        break;
    case CommandKind::ExtendBrewery:
        c.Brand = chosen(ListBox1);
        c.Amount = typed(Edit1);
        break;
    case CommandKind::ChangePrices:
        c.Prices = {typed(Edit2), typed(Edit3), typed(Edit4)};
        break;
    case CommandKind::TransportBeer:
        c.Brand = chosen(ListBox3);
        c.Town = chosen(ListBox4);
        c.Amount = typed(Edit5);
        break;
    case CommandKind::TransferMoney:
        c.Town = chosen(ListBox4);
        c.Amount = typed(Edit5);
        break;
    case CommandKind::NewOrder:
        c.Brand = chosen(ListBox6);
        c.FromTown = chosen(ListBox5);
        c.Town = chosen(ListBox4);
        c.Amount = typed(Edit5);
        break;
    case CommandKind::DeleteOrder:
        c.Order = chosen(ListBox2);
        break;
    default:
        break;  // Build Depot and New Brand take nothing; the offer's answer is asked when it runs
    }
    return c;
}

void PanelControls::ApplyLanguage()
{
    const Language language = session_.State().Program.Language;
    priceForecast_->Update();
    controls_.ApplyLanguage(language);
    ApplyAccessKeys(controls_, language, session_.Comforts());
    ShowOkAndCancelCaptions(session_.Content());
}

void PanelControls::SetZoom(int zoom)
{
    zoom_ = zoom;
    controls_.ApplyZoom(zoom_);
    for (QTableWidget* grid : {StringGrid1, StringGrid2})
        ZoomGrid(*grid, zoom_);
    priceForecast_->SetZoom(zoom_);
}

void PanelControls::PaintTexts(QPainter& p) const
{
    // DrawPanel: the band, then the texts of the mode.
    p.fillRect(ZoomedRect(QRect(kPanelBand.X, kPanelBand.Y, kPanelBand.Width, kPanelBand.Height), zoom_),
               surface_.palette().color(QPalette::Button));
    const QFont font = WindowFont(zoom_);
    p.setFont(font);
    p.setPen(surface_.palette().color(QPalette::ButtonText));
    const QFontMetrics metrics(font);
    const PanelContent content = session_.Content();
    for (const PanelText& text : content.Texts) {
        const QString t = Q(text.Text);
        const int left = Zoomed(text.X, zoom_);
        const int x = text.Align == TextAlign::Right ? left - metrics.horizontalAdvance(t) : left;
        p.drawText(x, Zoomed(text.Y, zoom_) + metrics.ascent(), t);
    }
}
