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
#include <ctime>
#include <span>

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
    statisticsView_ = new StatisticsView(*PageControl1, state_);
    static_cast<StatisticsWidgets&>(*this) = *statisticsView_;
    pageControls_ = statisticsView_->Pages();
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
    findChild<HistoryMenu*>()->SetLanguage(language);
    findChild<GuideMenu*>()->SetLanguage(language);
    findChild<NetworkMenu*>()->SetLanguage(language);
    findChild<TownForecastMenu*>()->SetLanguage();
    statisticsView_->ApplyLanguage(language);
    panelControls_->ApplyLanguage();
}
