/// @file Tavrek95.cpp The main window: start-up, menus, the command panel's controls, painting,
/// the map click and the close.
#include "ui/Tavrek95.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <ctime>
#include <span>
#include <tuple>

#include "commands/panel_content.h"
#include "commands/town_mark.h"
#include "engine/turn.h"
#include "game/names_file.h"
#include "game/status_line.h"
#include "persistence/savegame.h"
#include "platform/cp1252.h"
#include "platform/ini_file.h"
#include "persistence/settings.h"
#include "ui/map_view.h"
#include "ui/town_mark_painter.h"

#include "ui/file_dialogs.h"
#include "ui/hand_over_cover.h"
#include "ui/help_window.h"
#include "ui/high.h"
#include "ui/guide_box.h"
#include "ui/network_game.h"
#include "ui/history_window.h"
#include "ui/price_forecast.h"
#include "ui/town_forecast_window.h"
#include "ui/window_layouts.h"
#include "ui/dialog_support.h"
#include "ui/layout_builder.h"
#include "ui/info.h"
#include "ui/keyboard.h"
#include "ui/newgame.h"
#include "ui/pictures.h"
#include "ui/window_zoom.h"
#include "ui/zoom.h"
#include "ui/zwischen.h"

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

/// The window's drawing surface: the map, the panel texts and every panel control sit on it at
/// client coordinates. A click that hits no control is the map's click.
class FormSurface : public QWidget {
public:
    explicit FormSurface(TForm1* form) : QWidget(form), form_(form)
    {
        setFixedSize(kClientWidth, kClientHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        form_->FormPaint(p);
    }
    void mousePressEvent(QMouseEvent* event) override { Click(event, false); }
    // The second press of a double click arrives here instead of as a press.
    void mouseDoubleClickEvent(QMouseEvent* event) override { Click(event, true); }

private:
    void Click(QMouseEvent* event, bool doubleClick)
    {
        const MouseButton button = event->button() == Qt::RightButton  ? MouseButton::Right
                                   : event->button() == Qt::LeftButton ? MouseButton::Left
                                                                       : MouseButton::Middle;
        // The handler takes layout pixels, whatever the zoom.
        const QPoint at = event->position().toPoint();
        form_->FormMouseDown(button, doubleClick, Unzoomed(at.x(), form_->Zoom()), Unzoomed(at.y(), form_->Zoom()));
    }

    TForm1* form_;
};

TForm1::TForm1(const GameFolders& folders, QWidget* parent, Frontend* dialogs, std::unique_ptr<SoundDevice> soundDevice)
    : QMainWindow(parent),
      session_(*this, folders.Data),
      state_(session_.State()),
      panel_(session_.Panel()),
      sounds_(soundDevice ? std::make_unique<SoundEffects>(std::move(soundDevice)) : std::make_unique<SoundEffects>()),
      folders_(folders)
{
    sounds_->SetDirectory(QString::fromStdString(folders_.Resources));
    // The window closes an ended game for further turns and offers New and Open instead.
    session_.StopAtTheEnd(true);
    setFont(WindowFont());
    setWindowIcon(GameIcon());
    surface_ = new FormSurface(this);
    setCentralWidget(surface_);
    CreateMenus();
    CreateControls();
    ApplyStyleZoom(zoom_);  // a window starts at 100 %, whatever an earlier one showed
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(1, 1);

    ChooseOpenFile = [this] { return AskOpenFile(this, state_.Program.Language, zoom_); };
    ChooseSaveFile = [this] { return AskSaveFile(this, state_.Program.Language, SaveFileName(), zoom_); };
    OpenDocument = OpenWithDesktop;
    RunNewGameDialog = [](TNGDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    AvailableScreenSize = [this] {
        const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
        return on ? on->availableGeometry().size() : QSize(kClientWidth, kClientHeight);
    };
    WaitForHandOver = [](HandOverCover& cover) { cover.Wait(); };

    ngDialog_ = new TNGDialog(this);
    infoDialog_ = new TInfoDialog(this);
    zwischenDialog_ = new TZwischenDialog(this);
    highDialog_ = new THighDialog(this);
    frontend_ = std::make_unique<WindowFrontend>(
        session_,
        WindowFrontendParts{this, StatusBar1, sounds_.get(), handOverCover_, HandOverOption(), zwischenDialog_,
                            [this] { ShowCurrentPicture(); }, [this] { return Zoom(); }, &WaitForHandOver},
        dialogs);
    files_ = std::make_unique<GameFiles>(
        session_, GameFilesParts{ngDialog_, frontend_.get(), handOverCover_, &ChooseOpenFile, &ChooseSaveFile,
                                 &RunNewGameDialog, [this] {
                                     findChild<GuideMenu*>()->GameReplaced();
                                     findChild<NetworkMenu*>()->GameReplaced();
                                 }});

    // FormCreate, in its order.
    // The settings (set up at the first start) and the seed, from the calendar time.
    const StartupSettings startup =
        session_.StartProgram(LegacySettingsDirectory(), static_cast<uint32_t>(std::time(nullptr)));
    RadioButton1->setChecked(state_.Program.Language == Language::English);
    RadioButton2->setChecked(state_.Program.Language == Language::German);
    FillPanelControls(false);  // mode 0: every panel control hidden
    sounds_->SetEnabled(startup.SoundOn);
    Menu(MenuEntry::Sound2)->setChecked(startup.SoundOn);
    Menu(MenuEntry::FastExit1)->setChecked(startup.AutosaveOnExit);
    wantedZoom_ = startup.Zoom;
    HandOverOption()->setChecked(session_.HandOverScreen());
    ComfortsOption()->setChecked(startup.Comforts);
    ApplyComforts();
    PlaySoundEffect(5);
    ApplyLanguage();
    // Said once, when the window is up: otherwise lost options and names would come unexplained.
    if (!CanKeepSettingsAndNames(state_.Program.ProgramDirectory))
        QTimer::singleShot(0, this, [this] {
            ShowMessage(CannotKeepSettingsText(state_.Program.ProgramDirectory), FileErrorCaption(),
                        MessageIcon::Warning);
        });
}

TForm1::~TForm1()
{
    // Network play watches every event of the program; it goes first, so that no event of the
    // window's own teardown asks a window that is half gone.
    delete findChild<NetworkMenu*>();
}

QWidget* TForm1::Surface() const { return surface_; }

QString TForm1::StatusText() const { return StatusBar1->currentMessage(); }

void TForm1::CreateMenus()
{
    mainMenu_ = std::make_unique<MainMenu>(*this);
    // The entries of the window's other parts, children of the window.
    QMenu* game = mainMenu_->Submenu(MenuEntry::Game1);
    new GuideMenu(game, Menu(MenuEntry::Open1), this, session_, [this] { return files_->MayReplaceGame(); });
    auto* network = new NetworkMenu(game, Menu(MenuEntry::Exit1), *this, [this] { return files_->MayReplaceGame(); });
    connect(network, &NetworkMenu::PhaseChanged, this, &TForm1::UpdateMenus);
    auto* history = new HistoryMenu(mainMenu_->Submenu(MenuEntry::Statistics1), this, session_);
    new TownForecastMenu(mainMenu_->Submenu(MenuEntry::Statistics1), history->ReportOption(), this, session_,
                         [this] { return zoom_; });
    history->AddAdvisorOption(mainMenu_->Submenu(MenuEntry::Sound1), Menu(MenuEntry::Zoom1));
}

void TForm1::CreateControls()
{
    const BuiltControls c = BuildControls(*surface_, kMainWindowLayout);
    controls_ = c;
    QPushButton** buttons[] = {&Button1, &Button2, &Button3, &Button4,  &Button5, &Button6,
                               &Button7, &Button8, &Button9, &Button10, &Button11};
    void (TForm1::*handlers[])() = {&TForm1::Button1Click,  &TForm1::Button2Click, &TForm1::Button3Click,
                                    &TForm1::Button4Click,  &TForm1::Button5Click, &TForm1::Button6Click,
                                    &TForm1::Button7Click,  &TForm1::Button8Click, &TForm1::Button9Click,
                                    &TForm1::Button10Click, &TForm1::Button11Click};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        QPushButton* b = c.Get<QPushButton>("Button" + std::to_string(i + 1));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handlers[i]);
        *buttons[i] = b;
    }
    QListWidget** lists[] = {&ListBox1, &ListBox2, &ListBox3, &ListBox4, &ListBox5, &ListBox6};
    for (size_t i = 0; i < std::size(lists); ++i)
        *lists[i] = c.Get<QListWidget>("ListBox" + std::to_string(i + 1));
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    for (size_t i = 0; i < std::size(edits); ++i)
        *edits[i] = c.Get<QLineEdit>("Edit" + std::to_string(i + 1));
    new PriceForecastLabels(session_, {Edit2, Edit3, Edit4});  // a child of Edit2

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
    CreateStatisticsView();

    RadioButton1 = c.Get<QRadioButton>("RadioButton1");
    RadioButton2 = c.Get<QRadioButton>("RadioButton2");
    connect(RadioButton1, &QRadioButton::clicked, this, &TForm1::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TForm1::RadioButton2Click);

    StatusBar1 = c.Get<QStatusBar>("StatusBar1");
    handOverCover_ = new HandOverCover(surface_);

    SetPanelTabOrder(c);
    InstallPanelKeys(c, this);
    // Enter is OK and Escape Cancel wherever the panel shows them; N ends the month, and only
    // from the command buttons, so that no Enter after a command can end it.
    auto key = [this](QKeySequence sequence, QPushButton* button) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, button, [button] {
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
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            if (!handOverCover_->isVisible())
                session_.StepTown(step);
        });
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(kAnimationTickMs);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

void TForm1::CreateStatisticsView()
{
    statisticsView_ = new StatisticsView(*PageControl1, state_);
    const StatisticsView& v = *statisticsView_;
    std::tie(TabSheet1, TabSheet2, Label1, Label2, Label3, Label4) =
        std::tuple(v.TabSheet1, v.TabSheet2, v.Label1, v.Label2, v.Label3, v.Label4);
    std::tie(ComboBox1, ComboBox2, ComboBox3, ComboBox4, StringGrid3, StringGrid4) =
        std::tuple(v.ComboBox1, v.ComboBox2, v.ComboBox3, v.ComboBox4, v.StringGrid3, v.StringGrid4);
    pageControls_ = v.Pages();
}

void TForm1::ShowCurrentPicture()
{
    // A box is read against the map, the markers of the company on turn and the status line as
    // they are now, not as they were before a new game or a hand-over began. The start screen's
    // language choice does not belong over a game's map.
    if (state_.GameActive) {
        RadioButton1->hide();
        RadioButton2->hide();
    }
    surface_->repaint();
}

// --- the seam --------------------------------------------------------------------------------

void TForm1::Redraw()
{
    FillPanelControls(keepInputOnRedraw_);
    surface_->update();
    frontend_->Redraw();
}

void TForm1::StartAnimation(int town, int nextTown, int stage)
{
    frontend_->StartAnimation(town, nextTown, stage);
    // A running animation is never restarted: Start refuses while the timer runs.
    if (animation_.Start(town, nextTown, stage))
        Timer1->start();
}

// --- painting --------------------------------------------------------------------------------

uint64_t TForm1::MapLayerKey() const
{
    // Everything map and markers depend on; mixed into one number.
    uint64_t key = static_cast<uint64_t>(state_.GameActive) | static_cast<uint64_t>(state_.MapNumber & 0xff) << 1 |
                   static_cast<uint64_t>(panel_.CommandMode == PanelMode::Statistics) << 9 |
                   static_cast<uint64_t>(state_.CurrentCompany & 0xff) << 10 |
                   static_cast<uint64_t>(BufferRatio() * 4) << 18 |
                   static_cast<uint64_t>(state_.SelectedTown & 0xff) << 56;
    const int c = state_.CurrentCompany;
    if (c >= 0 && c < kCompanies) {
        uint64_t bits = 0;
        for (int t = 0; t < kTowns; ++t) {
            for (int b = 0; b < kBrands; ++b)
                bits = bits << 1 | (state_.Capacity[c][b][t] > 0);
            bits = bits << 1 | state_.HasDepot[c][t];
        }
        key ^= bits << 24;
        // The breweries under construction and their months, folded in as one hash.
        uint64_t building = static_cast<uint64_t>(static_cast<uint32_t>(state_.MonthCount));
        for (const BreweryUnderConstruction& planned : BreweriesUnderConstruction(state_, c))
            building = building * 131 + static_cast<uint64_t>(planned.Town * kBrands + planned.Brand + 1);
        key ^= building * 0x9E3779B97F4A7C15ULL;
    }
    return key;
}

void TForm1::RebuildBackBuffer()
{
    mapLayerKey_ = MapLayerKey();
    const qreal ratio = BufferRatio();
    if (backBuffer_.isNull() || backBuffer_.devicePixelRatio() != ratio) {
        // RGB32, so that the animation's raster operations apply to it. It holds the zoomed
        // window's pixels, and its ratio lets everything be drawn in layout pixels.
        backBuffer_ =
            QImage(QSize(Zoomed(kClientWidth, zoom_), Zoomed(kClientHeight, zoom_)) * surface_->devicePixelRatioF(),
                   QImage::Format_RGB32);
        backBuffer_.setDevicePixelRatio(ratio);
    }
    backBuffer_.fill(palette().color(QPalette::Button));
    // Map and markers go through the back buffer, which the map animation draws on too.
    QPainter b(&backBuffer_);
    PaintMap(b, pictures_, state_, panel_.CommandMode);
    if (state_.GameActive && panel_.CommandMode != PanelMode::Statistics) {
        DrawCompanyMarkers(b, pictures_, state_);
        DrawBreweriesUnderConstruction(b, pictures_, state_);
        DrawSelectedTownFrame(b, state_);
    }
}

const AnimationPictureSet& TForm1::AnimationPictures()
{
    const qreal ratio = BufferRatio();
    const int map = state_.MapNumber >= 1 && state_.MapNumber <= kMaps ? state_.MapNumber : 1;
    if (map != animationPicturesMap_ || ratio != animationPicturesRatio_) {
        auto image = [&](const std::string& name) {
            return pictures_.Get(name, ratio).toImage().convertToFormat(QImage::Format_RGB32);
        };
        for (int sprite = kSpriteDepot; sprite <= kSpriteMoney; ++sprite) {
            animationPictures_[sprite] = image(AnimationPictureName(sprite));
            animationPictures_[sprite + kMaskOffset] = image(AnimationPictureName(sprite + kMaskOffset));
        }
        animationPictures_[kPictureMap] = image(MapPictureName(map));
        animationPicturesMap_ = map;
        animationPicturesRatio_ = ratio;
    }
    return animationPictures_;
}

void TForm1::Timer1Timer()
{
    const AnimationTick tick = animation_.Step(state_.MapNumber);
    if (!tick.TimerOn)
        Timer1->stop();
    if (tick.Draws.empty())
        return;
    if (backBuffer_.isNull() || backBuffer_.devicePixelRatio() != BufferRatio())
        RebuildBackBuffer();
    PaintAnimationTick(backBuffer_, tick, AnimationPictures());
    bufferHoldsTick_ = true;
    surface_->update();
}

void TForm1::FormPaint(QPainter& p)
{
    // A tick's drawing is shown as it is, and so is a running animation's while the map and
    // markers underneath stay the same; any other paint redraws them, and the following ticks
    // keep drawing over them.
    const bool keep = bufferHoldsTick_ || (animation_.Running() && MapLayerKey() == mapLayerKey_);
    if (!keep || backBuffer_.isNull())
        RebuildBackBuffer();
    bufferHoldsTick_ = false;
    const QColor face = palette().color(QPalette::Button);
    p.drawImage(QRect(0, 0, Zoomed(kClientWidth, zoom_), Zoomed(kClientHeight, zoom_)), backBuffer_);

    // DrawPanel: the band, then the texts of the mode, at their zoomed places in the zoomed font.
    p.fillRect(ZoomedRect(QRect(kPanelBand.X, kPanelBand.Y, kPanelBand.Width, kPanelBand.Height), zoom_), face);
    const QFont font = WindowFont(zoom_);
    p.setFont(font);
    p.setPen(palette().color(QPalette::ButtonText));
    const QFontMetrics metrics(font);
    const PanelContent content = session_.Content();
    for (const PanelText& text : content.Texts) {
        const QString t = Q(text.Text);
        const int left = Zoomed(text.X, zoom_);
        const int x = text.Align == TextAlign::Right ? left - metrics.horizontalAdvance(t) : left;
        p.drawText(x, Zoomed(text.Y, zoom_) + metrics.ascent(), t);
    }
}

// --- the command panel -----------------------------------------------------------------------

void TForm1::FillPanelControls(bool keepInput)
{
    const PanelContent content = session_.Content();
    for (int i = 0; i <= static_cast<int>(PanelControl::PageControl1); ++i) {
        const auto control = static_cast<PanelControl>(i);
        Control(control)->setVisible(content.Shows(control));
    }
    // The language choice belongs to the start screen; every mode switch hides it.
    RadioButton1->setVisible(panel_.CommandMode == PanelMode::None);
    RadioButton2->setVisible(panel_.CommandMode == PanelMode::None);
    Button9->setText(OkCaptionWithAccessKey(content.Mode, content.Button9Caption, state_.Program.Language));
    Button10->setText(Q(content.Button10Caption.empty() ? kButtonTexts[9].Caption.In(state_.Program.Language)
                                                        : content.Button10Caption));
    UpdateMenus();
    for (QShortcut* ok : okKeys_)
        ok->setEnabled(content.Shows(PanelControl::Button9));
    // An ended game's Button10 opens a game: no Escape should do that.
    cancelKey_->setEnabled(content.Shows(PanelControl::Button10) && panel_.CommandMode != PanelMode::GameOver);
    nextTurnKey_->setEnabled(session_.Comforts() && panel_.CommandMode == PanelMode::Idle &&
                             content.Shows(PanelControl::Button8));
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
    if (!content.MarketShares.empty())
        HighlightOwnRows(StringGrid2);
    // Last, so that the first field holds its text when the focus lands in it.
    if (panel_.CommandMode != focusedMode_) {
        focusedMode_ = panel_.CommandMode;
        FocusFirstControl(content);
    }
}

void TForm1::FocusFirstControl(const PanelContent& content)
{
    if (content.Mode == PanelMode::None)
        return;
    // The command buttons wait for their keys; a command starts in its first field or list, a
    // mode without one on OK.
    if (content.Mode == PanelMode::Idle) {
        surface_->setFocus();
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

void TForm1::UpdateMenus()
{
    // What needs a running game is closed on the start screen, and the commands once it ended.
    const bool game = state_.GameActive;
    // In a network game the standing orders are the player's to touch on their own turn only
    // (the list is of the company on turn, which while waiting is the other player's); names
    // restored here would never reach the server's game.
    const NetworkMenu* network = findChild<NetworkMenu*>();
    const bool mayChange = !network || network->MayChangeGame();
    mainMenu_->Update({.GameOnMap = game,
                       .GameRunning = game && !session_.End(),
                       .OwnTurn = mayChange,
                       .LocalGame = !network || !network->Running()});
    // An ended game's record can still be read.
    if (auto* history = findChild<HistoryMenu*>()) {
        history->SetGameRunning(game);
        history->SetCommandsOpen(mayChange);
    }
}

QWidget* TForm1::Control(PanelControl control) const
{
    QWidget* const widgets[] = {Button1,  Button2,     Button3,     Button4,     Button5,  Button6,  Button7,
                                Button8,  Button9,     Button10,    Button11,    ListBox1, ListBox2, ListBox3,
                                ListBox4, ListBox5,    ListBox6,    Edit1,       Edit2,    Edit3,    Edit4,
                                Edit5,    StringGrid1, StringGrid2, PageControl1};
    static_assert(std::size(widgets) == static_cast<size_t>(PanelControl::PageControl1) + 1);
    return widgets[static_cast<size_t>(control)];
}

std::optional<Command> TForm1::GatherCommand() const
{
    const std::optional<CommandKind> kind = CommandOfMode(panel_.CommandMode);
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

void TForm1::Button1Click() { session_.EnterMode(PanelMode::BuildBrewery); }
void TForm1::Button2Click() { session_.EnterMode(PanelMode::ExtendBrewery); }
void TForm1::Button3Click() { session_.EnterMode(PanelMode::BuildDepot); }
void TForm1::Button4Click() { session_.EnterMode(PanelMode::TransportBeer); }
void TForm1::Button5Click() { session_.EnterMode(PanelMode::TransferMoney); }
void TForm1::Button6Click() { session_.EnterMode(PanelMode::ChangePrices); }
void TForm1::Button7Click() { session_.EnterMode(PanelMode::NewBrand); }

void TForm1::Button8Click()
{
    if (findChild<NetworkMenu*>()->EndTurn())  // a network game's turn ends on the server
        return;
    Command nextTurn;
    nextTurn.Kind = CommandKind::NextTurn;
    session_.Execute(nextTurn);
    surface_->update();
    findChild<HistoryMenu*>()->AfterTurn();
}

void TForm1::Button9Click()
{
    // An ended game offers a new one here, and an old one under Button10.
    if (session_.End()) {
        New1Click();
        return;
    }
    if (const std::optional<Command> command = GatherCommand())
        session_.Execute(*command);
    else
        session_.PressOk();
    surface_->update();
}

void TForm1::Button10Click()
{
    if (session_.End()) {
        Open1Click();
        return;
    }
    session_.PressCancel();
}
void TForm1::Button11Click() { session_.EnterMode(PanelMode::TownInformation); }

void TForm1::FormMouseDown(MouseButton button, bool doubleClick, int x, int y)
{
    const QScopedValueRollback keep(keepInputOnRedraw_, session_.ClickKeepsInput(button, doubleClick, x, y));
    session_.ClickMap(button, doubleClick, x, y);
}

// --- menus -----------------------------------------------------------------------------------

void TForm1::StartNewGame(const NewGameSettings& settings) { files_->StartNewGame(settings); }
void TForm1::New1Click() { files_->New(); }
bool TForm1::OpenGameFile(const QString& path) { return files_->OpenFile(path); }
void TForm1::Open1Click() { files_->Open(); }
void TForm1::SaveGameFile(const QString& path) { files_->SaveToFile(path); }
void TForm1::Save1Click() { files_->Save(); }
void TForm1::Saveas1Click() { files_->SaveAs(); }
void TForm1::Exit1Click() { close(); }

void TForm1::CloseBySignal()
{
    closingBySignal_ = true;
    // The hand-over waits for a player who may not come.
    if (handOverCover_->isVisible())
        handOverCover_->Take();
    close();
    closingBySignal_ = false;
}

void TForm1::closeEvent(QCloseEvent* event) { event->setAccepted(files_->MayClose(closingBySignal_)); }

void TForm1::showEvent(QShowEvent* event)
{
    if (!shown_) {
        shown_ = true;
        SetZoom(wantedZoom_);
    }
    QMainWindow::showEvent(event);
}

void TForm1::New2Click() { session_.EnterMode(PanelMode::NewOrder); }
void TForm1::Delete1Click() { session_.EnterMode(PanelMode::DeleteOrder); }
void TForm1::DisplayChange1Click() { session_.EnterMode(PanelMode::ListOrders); }
void TForm1::MarketShares1Click() { session_.EnterMode(PanelMode::MarketShares); }

void TForm1::StatisticDialog1Click()
{
    statisticsView_->Refresh();
    session_.EnterMode(PanelMode::Statistics);
}

void TForm1::ComboBox1Change() { statisticsView_->TownChosen(); }
void TForm1::ComboBox2Change() { statisticsView_->TownSortChosen(); }
void TForm1::ComboBox3Change() { statisticsView_->CompanyChosen(); }
void TForm1::ComboBox4Change() { statisticsView_->CompanySortChosen(); }

void TForm1::Bestopponent1Click()
{
    session_.SetShowBestOpponent(!state_.Program.ShowBestOpponent);
    Menu(MenuEntry::Bestopponent1)->setChecked(state_.Program.ShowBestOpponent);
}

void TForm1::Highscore1Click()
{
    PlaySoundEffect(6);
    highDialog_->ShowFor(state_.Program.ProgramDirectory, state_.Program.Language);
}

void TForm1::Sound2Click()
{
    const bool on = !sounds_->Enabled();
    // Switching off lets a sound that is playing end by itself.
    sounds_->SetEnabled(on);
    Menu(MenuEntry::Sound2)->setChecked(on);
    session_.SetSoundOn(on);
}

void TForm1::FastExit1Click()
{
    session_.SetAutosaveOnExit(!session_.AutosaveOnExit());
    Menu(MenuEntry::FastExit1)->setChecked(session_.AutosaveOnExit());
}

void TForm1::HandOverScreen1Click() { session_.SetHandOverScreen(HandOverOption()->isChecked()); }

void TForm1::Comforts1Click()
{
    session_.SetComforts(ComfortsOption()->isChecked());
    ApplyComforts();
    // The hints name their keys or not; the panel takes or leaves its N key and preselection.
    ApplyLanguage();
    FillPanelControls(true);
}

void TForm1::ApplyComforts()
{
    const bool on = session_.Comforts();
    ngDialog_->CentredOnGameWindow = on;
    infoDialog_->CentredOnGameWindow = on;
    zwischenDialog_->CentredOnGameWindow = on;
    highDialog_->CentredOnGameWindow = on;
    frontend_->UpdateTitle();
}

// --- zoom ------------------------------------------------------------------------------------

void TForm1::Zoom100Click() { ChooseZoom(100); }
void TForm1::Zoom150Click() { ChooseZoom(150); }
void TForm1::Zoom200Click() { ChooseZoom(200); }

void TForm1::ChooseZoom(int zoom)
{
    // The choice is kept even where this screen cannot take it: a larger one may.
    session_.SetZoom(zoom);
    SetZoom(zoom);
}

int TForm1::SetZoom(int zoom)
{
    const QSize available = AvailableScreenSize();
    // Before the desktop has framed the window its frame is unknown: allow for a usual one.
    QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isEmpty())
        frame = QSize(16, 40);
    const int menuHeight = menuBar()->sizeHint().height() * 100 / zoom_;
    const int fitting = FittingZoom(zoom, {available.width(), available.height()},
                                    {kClientWidth, kClientHeight + menuHeight}, {frame.width(), frame.height()});
    const MenuEntry entries[] = {MenuEntry::Zoom100, MenuEntry::Zoom150, MenuEntry::Zoom200};
    for (size_t i = 0; i < std::size(entries); ++i)
        Menu(entries[i])->setChecked(kZoomSteps[i] == fitting);
    if (fitting != zoom_) {
        zoom_ = fitting;
        ApplyZoom();
    }
    return zoom_;
}

void TForm1::ApplyZoom()
{
    const QFont font = WindowFont(zoom_);
    setFont(font);
    // The menus are windows of their own with the desktop's font; it grows with the zoom.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        menu->setFont(MenuFont(zoom_));
    surface_->setFixedSize(Zoomed(kClientWidth, zoom_), Zoomed(kClientHeight, zoom_));
    controls_.ApplyZoom(zoom_);
    for (const BuiltControls& page : pageControls_)
        page.ApplyZoom(zoom_);
    for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4})
        ZoomGrid(*grid, zoom_);
    // The dialogs come at the window's zoom.
    ngDialog_->SetZoom(zoom_);
    ZoomDialog(*infoDialog_, kInfoLayout, zoom_, kInfoLayout.ClientHeight);
    ZoomDialog(*zwischenDialog_, kBestOpponentLayout, zoom_, kBestOpponentLayout.ClientHeight);
    ZoomDialog(*highDialog_, kHighscoreLayout, zoom_, kHighscoreLayout.ClientHeight);
    findChild<PriceForecastLabels*>()->SetZoom(zoom_);
    // The program's other windows and the style's indicators grow with it.
    findChild<HistoryMenu*>()->SetZoom(zoom_);
    findChild<GuideMenu*>()->SetZoom(zoom_);
    findChild<NetworkMenu*>()->SetZoom(zoom_);
    if (helpWindow_)
        helpWindow_->SetZoom(zoom_);
    ApplyStyleZoom(zoom_);
    // The map and markers are drawn afresh at the new size; a running animation draws on.
    backBuffer_ = QImage();
    layout()->activate();
    surface_->update();
}

QFont TForm1::MenuFont(int zoom)
{
    if (zoom == 100)
        return QFont();  // the desktop's own, as the menus have it without a zoom
    return ZoomedFont(QApplication::font("QMenu"), zoom);
}

qreal TForm1::BufferRatio() const { return surface_->devicePixelRatioF() * zoom_ / 100.0; }

void TForm1::EditNames1Click()
{
    const QString path = QDir(Q(state_.Program.ProgramDirectory)).filePath(kNamesFileName);
    // Before the first game the file may not exist yet: give the editor the default names.
    if (!session_.EnsureNamesFile()) {
        frontend_->ShowFileError(path);
        return;
    }
    if (OpenDocument(path))
        return;
    // Without an editor the player can still find the file and open it by hand.
    const std::string file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
    ShowMessage(
        {Format("No program to edit the names file was found. Open it by hand with a text editor:\n%s", file.c_str()),
         Format("Es wurde kein Programm zum Bearbeiten der Namensdatei gefunden. Öffnen Sie sie von Hand "
                "mit einem Texteditor:\n%s",
                file.c_str())},
        {"Edit Names", "Namen ändern"}, MessageIcon::Information);
}

void TForm1::RestoreNames1Click()
{
    // New names in the lists; what the player typed into the open command stays.
    const QScopedValueRollback keep(keepInputOnRedraw_, true);
    if (session_.RestoreNames())
        Redraw();
}

void TForm1::Contents1Click()
{
    const QString path =
        QDir(Q(folders_.Resources)).filePath(QString("help/index%1.html").arg(LanguageNumber(state_.Program.Language)));
    if (!QFileInfo::exists(path)) {
        frontend_->ShowFileError(path);
        return;
    }
    if (OpenDocument(path))
        return;
    // No browser on this desktop: the game shows its help itself.
    if (!helpWindow_) {
        helpWindow_ = new THelpWindow(this, WindowFont());
        helpWindow_->SetZoom(zoom_);
    }
    helpWindow_->ShowPage(path, state_.Program.Language);
}

void TForm1::Info1Click()
{
    auto place = [this](const char* file) { return QDir(Q(folders_.Data)).absoluteFilePath(file); };
    infoDialog_->ShowPlaces(place(kSettingsFileName), place(kNamesFileName), place(kAutosaveFileName));
    infoDialog_->show();
    infoDialog_->raise();
}

// --- language --------------------------------------------------------------------------------

void TForm1::English1Click() { SwitchLanguage(Language::English); }
void TForm1::Deutsch1Click() { SwitchLanguage(Language::German); }
void TForm1::RadioButton1Click() { SwitchLanguage(Language::English); }
void TForm1::RadioButton2Click() { SwitchLanguage(Language::German); }

void TForm1::SwitchLanguage(Language language)
{
    session_.SwitchLanguage(language);
    ApplyLanguage();
    // The panel speaks the new language at once; what the player chose or typed stays.
    FillPanelControls(true);
    surface_->update();
}

void TForm1::ApplyLanguage()
{
    const Language language = state_.Program.Language;
    frontend_->ApplyLanguage(language);
    mainMenu_->ApplyLanguage(language);
    controls_.ApplyLanguage(language);
    findChild<HistoryMenu*>()->SetLanguage(language);
    findChild<GuideMenu*>()->SetLanguage(language);
    findChild<NetworkMenu*>()->SetLanguage(language);
    findChild<PriceForecastLabels*>()->Update();
    findChild<TownForecastMenu*>()->SetLanguage();
    ApplyAccessKeys(controls_, language, session_.Comforts());
    statisticsView_->ApplyLanguage(language);
    // OK carries the open mode's own word where it has one.
    const PanelContent content = session_.Content();
    Button9->setText(OkCaptionWithAccessKey(content.Mode, content.Button9Caption, state_.Program.Language));
    Button10->setText(
        Q(content.Button10Caption.empty() ? kButtonTexts[9].Caption.In(language) : content.Button10Caption));
}
