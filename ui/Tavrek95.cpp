/// @file Tavrek95.cpp The main window: start-up, menus, the command panel's controls, painting,
/// the map click and the close.
#include "ui/Tavrek95.h"

#include <QAction>
#include <QActionGroup>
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
#include <QLibraryInfo>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <ctime>

#include "commands/hand_over.h"
#include "commands/panel_content.h"
#include "engine/turn.h"
#include "game/names_file.h"
#include "game/status_line.h"
#include "persistence/savegame.h"
#include "platform/cp1252.h"
#include "platform/ini_file.h"
#include "persistence/settings.h"

#include "ui/file_dialogs.h"
#include "ui/form_surface.h"
#include "ui/hand_over_cover.h"
#include "ui/help_window.h"
#include "ui/high.h"
#include "ui/guide_box.h"
#include "ui/network_game.h"
#include "ui/history_window.h"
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

}  // namespace

TForm1::TForm1(const GameFolders& folders, QWidget* parent, Frontend* dialogs, std::unique_ptr<SoundDevice> soundDevice)
    : QMainWindow(parent),
      session_(*this, folders.Data),
      state_(session_.State()),
      panel_(session_.Panel()),
      sounds_(soundDevice ? std::make_unique<SoundEffects>(std::move(soundDevice)) : std::make_unique<SoundEffects>()),
      dialogs_(dialogs),
      folders_(folders)
{
    sounds_->SetDirectory(QString::fromStdString(folders_.Resources));
    // The window closes an ended game for further turns and offers New and Open instead.
    session_.StopAtTheEnd(true);
    setFont(WindowFont());
    setWindowIcon(GameIcon());
    surface_ = new FormSurface(
        this, [this](QPainter& p) { FormPaint(p); },
        [this](MouseButton button, bool doubleClick, int x, int y) { FormMouseDown(button, doubleClick, x, y); });
    setCentralWidget(surface_);
    mapBuffer_ = std::make_unique<MapBackBuffer>(*surface_, state_, panel_);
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
    handOverAction_->setChecked(session_.HandOverScreen());
    comfortsAction_->setChecked(startup.Comforts);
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
    auto action = [this](MenuEntry entry, QMenu* menu, void (TForm1::*handler)(), bool checkable = false) {
        QAction* a = menu->addAction(Q(kMenuCaptions[static_cast<size_t>(entry)].English));
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, handler);
        menu_[static_cast<size_t>(entry)] = a;
        return a;
    };
    auto submenu = [this](MenuEntry entry) {
        QMenu* m = menuBar()->addMenu(Q(kMenuCaptions[static_cast<size_t>(entry)].English));
        menu_[static_cast<size_t>(entry)] = m->menuAction();
        return m;
    };
    QMenu* game = submenu(MenuEntry::Game1);
    action(MenuEntry::New1, game, &TForm1::New1Click);
    action(MenuEntry::Open1, game, &TForm1::Open1Click);
    action(MenuEntry::Save1, game, &TForm1::Save1Click);
    action(MenuEntry::Saveas1, game, &TForm1::Saveas1Click);
    action(MenuEntry::Exit1, game, &TForm1::Exit1Click);
    new GuideMenu(game, Menu(MenuEntry::Open1), this, session_,
                  [this] { return MayLeaveRunningGame(session_.BeforeReplacingGame()); });  // a child of the window
    // Network play: Game > Network Game, a child of the window.
    new NetworkMenu(game, Menu(MenuEntry::Exit1), *this,
                    [this] { return MayLeaveRunningGame(session_.BeforeReplacingGame()); });
    QMenu* orders = submenu(MenuEntry::Standingorders1);
    action(MenuEntry::New2, orders, &TForm1::New2Click);
    action(MenuEntry::Delete1, orders, &TForm1::Delete1Click);
    action(MenuEntry::DisplayChange1, orders, &TForm1::DisplayChange1Click);
    QMenu* statistics = submenu(MenuEntry::Statistics1);
    action(MenuEntry::MarketShares1, statistics, &TForm1::MarketShares1Click);
    action(MenuEntry::StatisticDialog1, statistics, &TForm1::StatisticDialog1Click);
    action(MenuEntry::Bestopponent1, statistics, &TForm1::Bestopponent1Click, true)->setChecked(true);
    statistics->addSeparator();
    action(MenuEntry::Highscore1, statistics, &TForm1::Highscore1Click);
    auto* history = new HistoryMenu(statistics, this, session_);  // a child of the window
    new TownForecastMenu(statistics, history->ReportOption(), this, session_,
                         [this] { return zoom_; });  // a child of the window
    QMenu* options = submenu(MenuEntry::Sound1);
    action(MenuEntry::Sound2, options, &TForm1::Sound2Click, true);
    action(MenuEntry::EditNames1, options, &TForm1::EditNames1Click);
    action(MenuEntry::RestoreNames1, options, &TForm1::RestoreNames1Click);
    action(MenuEntry::FastExit1, options, &TForm1::FastExit1Click, true);
    handOverAction_ = options->addAction(QString());
    handOverAction_->setCheckable(true);
    connect(handOverAction_, &QAction::triggered, this, &TForm1::HandOverScreen1Click);
    comfortsAction_ = options->addAction(QString());
    comfortsAction_->setCheckable(true);
    connect(comfortsAction_, &QAction::triggered, this, &TForm1::Comforts1Click);
    history->AddAdvisorOption(options);
    QMenu* zoom = options->addMenu(QString());
    menu_[static_cast<size_t>(MenuEntry::Zoom1)] = zoom->menuAction();
    auto* zoomSteps = new QActionGroup(this);
    for (QAction* step : {action(MenuEntry::Zoom100, zoom, &TForm1::Zoom100Click, true),
                          action(MenuEntry::Zoom150, zoom, &TForm1::Zoom150Click, true),
                          action(MenuEntry::Zoom200, zoom, &TForm1::Zoom200Click, true)})
        zoomSteps->addAction(step);
    Menu(MenuEntry::Zoom100)->setChecked(true);
    QMenu* language = submenu(MenuEntry::Language1);
    action(MenuEntry::English1, language, &TForm1::English1Click);
    action(MenuEntry::Deutsch1, language, &TForm1::Deutsch1Click);
    QMenu* help = submenu(MenuEntry::Help1);
    action(MenuEntry::Contents1, help, &TForm1::Contents1Click);
    help->addSeparator();
    action(MenuEntry::Info1, help, &TForm1::Info1Click);
    for (const MenuShortcut& shortcut : kMenuShortcuts)
        Menu(shortcut.Entry)->setShortcut(QKeySequence(shortcut.Key));
}

void TForm1::CreateControls()
{
    panelControls_ = std::make_unique<PanelControls>(*surface_, session_);
    static_cast<PanelWidgets&>(*this) = *panelControls_;
    QPushButton* const buttons[] = {Button1, Button2, Button3, Button4,  Button5, Button6,
                                    Button7, Button8, Button9, Button10, Button11};
    void (TForm1::*handlers[])() = {&TForm1::Button1Click,  &TForm1::Button2Click, &TForm1::Button3Click,
                                    &TForm1::Button4Click,  &TForm1::Button5Click, &TForm1::Button6Click,
                                    &TForm1::Button7Click,  &TForm1::Button8Click, &TForm1::Button9Click,
                                    &TForm1::Button10Click, &TForm1::Button11Click};
    for (size_t i = 0; i < std::size(buttons); ++i)
        connect(buttons[i], &QPushButton::clicked, this, handlers[i]);
    CreateStatisticsView();
    connect(RadioButton1, &QRadioButton::clicked, this, &TForm1::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TForm1::RadioButton2Click);
    handOverCover_ = new HandOverCover(surface_);
    panelControls_->InstallKeys(*this, *handOverCover_);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kAnimationTickMs);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

void TForm1::CreateStatisticsView()
{
    auto sheet = [this](const WindowLayout& layout, QLabel*& choiceLabel, QComboBox*& choice, QLabel*& sortLabel,
                        QComboBox*& sort, QTableWidget*& grid, void (TForm1::*choiceChange)(),
                        void (TForm1::*sortChange)()) {
        auto* page = new QWidget;
        const BuiltControls c = BuildControls(*page, layout);
        pageControls_[&layout == &kTownsPageLayout ? 0 : 1] = c;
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
    TabSheet1 = sheet(kTownsPageLayout, Label1, ComboBox1, Label2, ComboBox2, StringGrid3, &TForm1::ComboBox1Change,
                      &TForm1::ComboBox2Change);
    TabSheet2 = sheet(kCompaniesPageLayout, Label3, ComboBox3, Label4, ComboBox4, StringGrid4, &TForm1::ComboBox3Change,
                      &TForm1::ComboBox4Change);
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, QString());
    // Set up once the pages belong to the window, so they have its font and style.
    SetUpGrid(StringGrid3, kStatisticsGridColumnWidths);
    SetUpGrid(StringGrid4, kStatisticsGridColumnWidths);
    // A click on a column's heading sorts by it: the columns are the sort keys in their order.
    auto sortByHeading = [this](QTableWidget* grid, QComboBox* sort, void (TForm1::*change)()) {
        grid->horizontalHeader()->setSectionsClickable(true);
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, sort, change](int column) {
            sort->setCurrentIndex(column);
            (this->*change)();
        });
    };
    sortByHeading(StringGrid3, ComboBox2, &TForm1::ComboBox2Change);
    sortByHeading(StringGrid4, ComboBox4, &TForm1::ComboBox4Change);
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

void TForm1::ShowMessage(const LocalText& text, const LocalText& caption, MessageIcon icon)
{
    ShowCurrentPicture();
    if (dialogs_)
        dialogs_->ShowMessage(text, caption, icon);
    else
        boxes_.Show(text, caption, icon, state_.Program.Language, zoom_);
}

bool TForm1::AskYesNo(const LocalText& text, const LocalText& caption)
{
    ShowCurrentPicture();
    if (dialogs_)
        return dialogs_->AskYesNo(text, caption);
    return boxes_.AskYesNo(text, caption, state_.Program.Language, zoom_);
}

YesNoCancel TForm1::AskYesNoCancel(const LocalText& text, const LocalText& caption)
{
    ShowCurrentPicture();
    if (dialogs_)
        return dialogs_->AskYesNoCancel(text, caption);
    return boxes_.AskYesNoCancel(text, caption, state_.Program.Language, zoom_);
}

void TForm1::PlaySoundEffect(int number)
{
    sounds_->Play(number);
    if (dialogs_)
        dialogs_->PlaySoundEffect(number);
}

void TForm1::ShowStatusLine(const LocalText& line)
{
    StatusBar1->showMessage(Q(line.In(state_.Program.Language)));
    if (dialogs_)
        dialogs_->ShowStatusLine(line);
}

void TForm1::SetCaption(const LocalText& caption)
{
    lastCaption_ = caption;
    UpdateTitle();
    if (dialogs_)
        dialogs_->SetCaption(caption);
}

void TForm1::UpdateTitle() { setWindowTitle(Q(session_.Title(lastCaption_))); }

void TForm1::Redraw()
{
    // A command or a month may have changed the game: the title's mark follows.
    UpdateTitle();
    FillPanelControls(keepInputOnRedraw_);
    surface_->update();
    if (dialogs_)
        dialogs_->Redraw();
}

void TForm1::StartAnimation(int town, int nextTown, int stage)
{
    if (dialogs_)
        dialogs_->StartAnimation(town, nextTown, stage);
    // A running animation is never restarted: Start refuses while the timer runs.
    if (animation_.Start(town, nextTown, stage))
        Timer1->start();
}

void TForm1::HandOverTo(int company)
{
    if (handOverAction_->isChecked() && state_.TwoPlayer) {
        // Map, panel and menus wait under the cover until the next player takes the machine.
        menuBar()->setEnabled(false);
        handOverCover_->Show(Q(HandOverText(state_, company).In(state_.Program.Language)));
        WaitForHandOver(*handOverCover_);
        handOverCover_->Take();
        menuBar()->setEnabled(true);
    }
    if (dialogs_)
        dialogs_->HandOverTo(company);
}

void TForm1::ShowBestOpponentDialog()
{
    ShowCurrentPicture();
    if (dialogs_) {
        dialogs_->ShowBestOpponentDialog();
        return;
    }
    zwischenDialog_->ShowFor(state_);
}

// --- painting --------------------------------------------------------------------------------

void TForm1::Timer1Timer()
{
    const AnimationTick tick = animation_.Step(state_.MapNumber);
    if (!tick.TimerOn)
        Timer1->stop();
    if (mapBuffer_->DrawTick(tick))
        surface_->update();
}

void TForm1::FormPaint(QPainter& p)
{
    mapBuffer_->Paint(p, animation_.Running());
    panelControls_->PaintTexts(p);
}

// --- the command panel -----------------------------------------------------------------------

void TForm1::FillPanelControls(bool keepInput)
{
    const PanelContent content = session_.Content();
    panelControls_->Fill(content, keepInput);
    UpdateMenus();
    if (!content.MarketShares.empty())
        HighlightOwnRows(StringGrid2);
}

void TForm1::UpdateMenus()
{
    // What needs a running game is closed on the start screen, and the commands once it ended.
    const bool game = state_.GameActive;
    const bool playing = game && !session_.End();
    for (const MenuEntry entry : {MenuEntry::Save1, MenuEntry::Saveas1})
        Menu(entry)->setEnabled(game);
    for (const MenuEntry entry : {MenuEntry::New2, MenuEntry::Delete1, MenuEntry::DisplayChange1,
                                  MenuEntry::MarketShares1, MenuEntry::StatisticDialog1})
        Menu(entry)->setEnabled(playing);
    // An ended game's record can still be read.
    if (auto* history = findChild<HistoryMenu*>())
        history->SetGameRunning(game);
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
    if (const std::optional<Command> command = panelControls_->GatherCommand())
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

void TForm1::StartNewGame(const NewGameSettings& settings)
{
    session_.NewGame(settings);
    findChild<GuideMenu*>()->GameReplaced();
    findChild<NetworkMenu*>()->GameReplaced();
}

bool TForm1::MayLeaveRunningGame(GameSession::Leaving leaving)
{
    if (leaving != GameSession::Leaving::SaveFirst)
        return leaving == GameSession::Leaving::Go;
    session_.SetLeaving(true);
    Save1Click();
    session_.SetLeaving(false);
    // A save that was cancelled or failed keeps the player in the game.
    return !session_.Changed();
}

void TForm1::New1Click()
{
    if (!MayLeaveRunningGame(session_.BeforeReplacingGame()))
        return;
    ngDialog_->Prepare(state_);
    if (!RunNewGameDialog(*ngDialog_))
        return;
    StartNewGame(ngDialog_->Settings());
}

bool TForm1::OpenGameFile(const QString& path)
{
    const bool opened = session_.Open(path.toStdString());
    if (opened) {
        findChild<GuideMenu*>()->GameReplaced();
        findChild<NetworkMenu*>()->GameReplaced();
    }
    UpdateTitle();
    return opened;
}

void TForm1::Open1Click()
{
    if (!MayLeaveRunningGame(session_.BeforeReplacingGame()))
        return;
    const QString path = ChooseOpenFile();
    if (!path.isEmpty())
        OpenGameFile(path);
}

void TForm1::SaveGameFile(const QString& path)
{
    // A file that cannot be opened for writing: the save dialog asks for another one.
    const SaveStatus status = session_.SaveAs(path.toStdString());
    UpdateTitle();
    if (status == SaveStatus::CannotOpen)
        Saveas1Click();
}

void TForm1::Save1Click()
{
    // Without a file yet, or one that cannot be opened for writing (the session has said why),
    // the save dialog asks for one; cancelling it ends the command. A failed write has been
    // reported already and left the old file as it was.
    if (session_.Save() == SaveStatus::CannotOpen)
        Saveas1Click();
    UpdateTitle();
}

void TForm1::Saveas1Click()
{
    if (!state_.GameActive)
        return;  // nothing to save: no dialog either
    const QString path = ChooseSaveFile();
    if (!path.isEmpty())
        SaveGameFile(path);
}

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

void TForm1::closeEvent(QCloseEvent* event)
{
    if (closingBySignal_) {
        std::string why;
        if (!session_.LeaveWithoutQuestion(&why))
            std::fprintf(stderr, "tavrek: %s\n", ControlsReplaced(why).c_str());
        event->accept();
        return;
    }
    // The turn in the middle of its hand-over is finished first.
    if (handOverCover_->isVisible()) {
        event->ignore();
        return;
    }
    const auto leaving = session_.BeforeClosing();
    if (MayLeaveRunningGame(leaving)) {
        session_.Leave();
        event->accept();
    } else {
        event->ignore();
    }
}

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
    // A fresh snapshot in company, town, brand order; the tabs then sort it in turn.
    RefreshStatisticsTable(state_, statisticsTable_);
    const QSignalBlocker block1(ComboBox1);
    const QSignalBlocker block3(ComboBox3);
    const StatisticsChoice opening = OpeningStatisticsChoice(state_, statistics_);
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
    session_.EnterMode(PanelMode::Statistics);
}

namespace {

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

void TForm1::FillTownsGrid()
{
    ShowStatisticsGrid(StringGrid3, FillStatisticsGrid(state_, statisticsTable_, StatisticsTab::Towns,
                                                       ComboBox1->currentIndex(), ComboBox2->currentIndex()));
    HighlightOwnRows(StringGrid3);
}

void TForm1::HighlightOwnRows(QTableWidget* grid)
{
    // The player finds the own company at a glance among the others.
    const int c = state_.CurrentCompany;
    if (c < 0 || c >= kCompanies)
        return;
    const QString own = Q(state_.CompanyName[c]);
    for (int r = 0; r < grid->rowCount(); ++r) {
        QTableWidgetItem* first = grid->item(r, 0);
        const bool mine = first && !own.isEmpty() && first->text() == own;
        for (int col = 0; col < grid->columnCount(); ++col)
            if (QTableWidgetItem* item = grid->item(r, col))
                item->setBackground(mine ? QBrush(kOwnRowColour) : QBrush());
    }
}

void TForm1::FillCompaniesGrid()
{
    ShowStatisticsGrid(StringGrid4, FillStatisticsGrid(state_, statisticsTable_, StatisticsTab::Companies,
                                                       ComboBox3->currentIndex(), ComboBox4->currentIndex()));
}

void TForm1::ComboBox1Change()
{
    statistics_.Town = ComboBox1->currentIndex();
    FillTownsGrid();
}

void TForm1::ComboBox2Change()
{
    statistics_.TownSort = ComboBox2->currentIndex();
    FillTownsGrid();
}

void TForm1::ComboBox3Change()
{
    statistics_.Company = ComboBox3->currentIndex();
    FillCompaniesGrid();
}

void TForm1::ComboBox4Change()
{
    statistics_.CompanySort = ComboBox4->currentIndex();
    FillCompaniesGrid();
}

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

void TForm1::HandOverScreen1Click() { session_.SetHandOverScreen(handOverAction_->isChecked()); }

void TForm1::Comforts1Click()
{
    session_.SetComforts(comfortsAction_->isChecked());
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
    UpdateTitle();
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
    const int fitting = FittingWindowZoom(*this, zoom, zoom_, AvailableScreenSize());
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
    ZoomMenus(*menuBar(), zoom_);
    surface_->SetZoom(zoom_);
    panelControls_->SetZoom(zoom_);
    for (const BuiltControls& page : pageControls_)
        page.ApplyZoom(zoom_);
    for (QTableWidget* grid : {StringGrid3, StringGrid4})
        ZoomGrid(*grid, zoom_);
    // The dialogs come at the window's zoom.
    ngDialog_->SetZoom(zoom_);
    ZoomDialog(*infoDialog_, kInfoLayout, zoom_, kInfoLayout.ClientHeight);
    ZoomDialog(*zwischenDialog_, kBestOpponentLayout, zoom_, kBestOpponentLayout.ClientHeight);
    ZoomDialog(*highDialog_, kHighscoreLayout, zoom_, kHighscoreLayout.ClientHeight);
    // The program's other windows and the style's indicators grow with it.
    findChild<HistoryMenu*>()->SetZoom(zoom_);
    findChild<GuideMenu*>()->SetZoom(zoom_);
    findChild<NetworkMenu*>()->SetZoom(zoom_);
    if (helpWindow_)
        helpWindow_->SetZoom(zoom_);
    ApplyStyleZoom(zoom_);
    // The map and markers are drawn afresh at the new size; a running animation draws on.
    mapBuffer_->SetZoom(zoom_);
    layout()->activate();
    surface_->update();
}

void TForm1::ShowFileError(const QString& path)
{
    const std::string file = QDir::toNativeSeparators(path).toStdString();
    ShowMessage({Format("The file %s could not be opened.", file.c_str()),
                 Format("Die Datei %s konnte nicht geöffnet werden.", file.c_str())},
                FileErrorCaption(), MessageIcon::Warning);
}

void TForm1::EditNames1Click()
{
    const QString path = QDir(Q(state_.Program.ProgramDirectory)).filePath(kNamesFileName);
    // Before the first game the file may not exist yet: give the editor the default names.
    if (!session_.EnsureNamesFile()) {
        ShowFileError(path);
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
        ShowFileError(path);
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
    // Qt's own buttons (Yes, No, Cancel, the file dialogs) follow the game's language.
    if (qtTranslator_) {
        QApplication::removeTranslator(qtTranslator_.get());
        qtTranslator_.reset();
    }
    if (language == Language::German) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QApplication::installTranslator(translator.get());
            qtTranslator_ = std::move(translator);
        }
    }
    for (int i = 0; i < kMenuEntries; ++i)
        if (menu_[i])
            menu_[i]->setText(Q(kMenuCaptions[i].In(language)));
    lastCaption_ = WindowTitle();
    UpdateTitle();
    findChild<HistoryMenu*>()->SetLanguage(language);
    findChild<GuideMenu*>()->SetLanguage(language);
    findChild<NetworkMenu*>()->SetLanguage(language);
    findChild<TownForecastMenu*>()->SetLanguage();
    handOverAction_->setText(Q(LocalText{"Hand-over Screen", "Übergabebildschirm"}.In(language)));
    comfortsAction_->setText(Q(LocalText{"Comforts", "Komfort"}.In(language)));
    const StatisticsViewTexts statistics = StatisticsTexts(language);
    PageControl1->setTabText(0, Q(statistics.TabCaptions[0]));
    PageControl1->setTabText(1, Q(statistics.TabCaptions[1]));
    Label1->setText(Q(statistics.ChoiceLabels[0]));
    Label3->setText(Q(statistics.ChoiceLabels[1]));
    Label2->setText(Q(statistics.SortLabel));
    Label4->setText(Q(statistics.SortLabel));
    for (QLabel* label : {Label1, Label2, Label3, Label4})
        label->adjustSize();
    // Only the words change: the chosen key and the snapshot's order stay.
    for (int key = 0; key < 5; ++key) {
        ComboBox2->setItemText(key, Q(statistics.TownsSortKeys[key]));
        ComboBox4->setItemText(key, Q(statistics.CompaniesSortKeys[key]));
    }
    QStringList towns, companies;
    for (int col = 0; col < kStatisticsColumns; ++col) {
        towns << Q(statistics.TownsHeading[col]);
        companies << Q(statistics.CompaniesHeading[col]);
    }
    StringGrid3->setHorizontalHeaderLabels(towns);
    StringGrid4->setHorizontalHeaderLabels(companies);
    panelControls_->ApplyLanguage();
}
