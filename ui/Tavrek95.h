/// @file Tavrek95.h The main window, TForm1: menus, the map, the command panel and the status
/// bar. Every handler gathers what the player entered, calls the rules and shows what they
/// answer; the rules reach back through the Frontend seam.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "commands/command_panel.h"
#include "commands/game_session.h"
#include "commands/map_animation.h"
#include "commands/panel_content.h"
#include "commands/town_selection.h"
#include "game/frontend.h"
#include "game/game_state.h"
#include "game/world_generation.h"
#include "persistence/game_folders.h"
#include "ui/animation_painter.h"
#include "ui/language_tables.h"
#include "ui/game_files.h"
#include "ui/layout_builder.h"
#include "ui/main_menu.h"
#include "ui/map_back_buffer.h"
#include "ui/panel_controls.h"
#include "ui/pictures.h"
#include "ui/sound_effects.h"
#include "ui/statistics_view.h"
#include "ui/window_frontend.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QShortcut;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTimer;
class TNGDialog;
class TInfoDialog;
class THighDialog;
class THelpWindow;
class TZwischenDialog;
class FormSurface;
class HandOverCover;

/// The window's panel and statistics widgets (Button1 ... StatusBar1, TabSheet1 ... StringGrid4)
/// are its own members by their names: their classes make them, and the window copies the
/// pointers.
class TForm1 : public QMainWindow, public Frontend, public PanelWidgets, public StatisticsWidgets {
    Q_OBJECT

public:
    /// Creates the window as the program starts: settings read (the first start sets them up),
    /// random generator seeded, panel hidden, options, start sound, language. `folders` says
    /// where the player's files are kept and the sounds and help pages found. `dialogs`, when
    /// given, answers from the very start (see SetDialogs). `soundDevice`, when given, plays the
    /// sounds instead of Qt Multimedia (tests).
    explicit TForm1(const GameFolders& folders, QWidget* parent = nullptr, Frontend* dialogs = nullptr,
                    std::unique_ptr<SoundDevice> soundDevice = nullptr);
    ~TForm1() override;

    const GameState& State() const { return state_; }
    const PanelState& Panel() const { return panel_; }
    /// The session the window plays through: what changes the game or the options goes there.
    GameSession& Session() { return session_; }
    bool SoundOn() const { return sounds_->Enabled(); }
    bool AutosaveOnExit() const { return session_.AutosaveOnExit(); }
    /// The file "Save" writes to: the one the game was last saved to or opened from; empty for a
    /// new game.
    QString SaveFileName() const { return QString::fromStdString(session_.SaveFile()); }
    /// The surface that holds the map, the panel and its controls (client coordinates).
    QWidget* Surface() const;
    QString StatusText() const;
    /// The map and its markers as last painted, with the animation's ticks drawn over them.
    const QImage& BackBuffer() const { return mapBuffer_->Image(); }
    const MapAnimation& Animation() const { return animation_; }
    /// The pictures the window draws with.
    PictureSet& Pictures() { return mapBuffer_->Pictures(); }
    TZwischenDialog* BestOpponentDialog() const { return zwischenDialog_; }
    THighDialog* HighscoreDialog() const { return highDialog_; }
    /// The game's own help window, made the first time the desktop cannot show the help.
    THelpWindow* HelpWindow() const { return helpWindow_; }

    // --- hooks that tests and the screenshot tool replace ------------------------------------
    /// When set, message boxes, questions and the best-opponent dialog go here instead of the
    /// screen; sounds, animations, status line, caption and redraws are passed on as well, after
    /// the window has played or shown them.
    void SetDialogs(Frontend* dialogs) { frontend_->SetDialogs(dialogs); }
    /// The file dialogs: return the chosen file, or an empty text when the player cancels.
    std::function<QString()> ChooseOpenFile;
    std::function<QString()> ChooseSaveFile;
    /// Asks the desktop to open a local file (help page, names file); false when it cannot
    /// (then the help shows in the game's own window, and the names file's place is told).
    std::function<bool(const QString& path)> OpenDocument;
    /// Runs the new game dialog after its preparation; true when the player pressed OK.
    std::function<bool(TNGDialog& dialog)> RunNewGameDialog;
    /// The room the desktop gives the window on its screen; a zoom that needs more is not taken.
    std::function<QSize()> AvailableScreenSize;
    /// Waits until the next player of a two-player game takes the covered window.
    std::function<void(HandOverCover& cover)> WaitForHandOver;
    /// The screen between two players' turns.
    HandOverCover* HandOverScreen() const { return handOverCover_; }
    /// The option that shows it (Options menu, kept in the settings file).
    QAction* HandOverOption() const { return Menu(MenuEntry::HandOverScreen1); }
    /// The option "Comforts" (Options menu, kept in the settings file).
    QAction* ComfortsOption() const { return Menu(MenuEntry::Comforts1); }

    // --- the seam: shown by the window's frontend; the map and panel are the window's own ----
    void ShowMessage(const LocalText& text, const LocalText& caption, MessageIcon icon) override
    {
        frontend_->ShowMessage(text, caption, icon);
    }
    bool AskYesNo(const LocalText& text, const LocalText& caption) override
    {
        return frontend_->AskYesNo(text, caption);
    }
    YesNoCancel AskYesNoCancel(const LocalText& text, const LocalText& caption) override
    {
        return frontend_->AskYesNoCancel(text, caption);
    }
    void PlaySoundEffect(int number) override { frontend_->PlaySoundEffect(number); }
    void ShowStatusLine(const LocalText& line) override { frontend_->ShowStatusLine(line); }
    void SetCaption(const LocalText& caption) override { frontend_->SetCaption(caption); }
    void Redraw() override;
    void StartAnimation(int town, int nextTown, int stage) override;
    void ShowBestOpponentDialog() override { frontend_->ShowBestOpponentDialog(); }
    void HandOverTo(int company) override { frontend_->HandOverTo(company); }

    // --- handlers, named after control and event ----------------------------------------------
    void FormMouseDown(MouseButton button, bool doubleClick, int x, int y);
    void FormPaint(QPainter& p);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void New1Click();
    void Open1Click();
    void Save1Click();
    void Saveas1Click();
    void Exit1Click();
    /// SIGTERM, SIGHUP or SIGINT: the window goes as with Exit, without a question. With
    /// autosave the game is saved (a failure is told on stderr); without, it is left as "Yes"
    /// to the close question leaves it.
    void CloseBySignal();
    void New2Click();
    void Delete1Click();
    void DisplayChange1Click();
    void MarketShares1Click();
    void StatisticDialog1Click();
    void Bestopponent1Click();
    void Highscore1Click();
    void Sound2Click();
    void EditNames1Click();
    void RestoreNames1Click();
    void FastExit1Click();
    void HandOverScreen1Click();
    /// Options > Comforts: today's comforts that change the flow of play, on or off.
    void Comforts1Click();
    void English1Click();
    void Deutsch1Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void Contents1Click();
    void Info1Click();
    /// AnimationStep: one tick of the map animation, painted onto the back buffer.
    void Timer1Timer();
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();

    /// What "New" does after the dialog's OK: builds the world and opens the command buttons.
    void StartNewGame(const NewGameSettings& settings);
    /// Loads a savegame as "Open" does after its dialog; true when the game was replaced.
    bool OpenGameFile(const QString& path);
    /// Writes the game to a file as "Save" does after a file was chosen.
    void SaveGameFile(const QString& path);

    /// Sets the texts of the window for the current language.
    void ApplyLanguage();

    /// The zoom the window shows its layout at, in percent: 100, 150 or 200.
    int Zoom() const { return zoom_; }
    /// Shows the layout at a zoom, or at the largest smaller one the screen has room for, and
    /// returns the zoom taken. The settings file is left alone (the Zoom menu keeps the choice).
    int SetZoom(int zoom);
    void Zoom100Click();
    void Zoom150Click();
    void Zoom200Click();

    // --- the window's own controls (the panel's and the statistics view's: their Widgets) -----
    QTimer* Timer1 = nullptr;  ///< the map animation's 100 ms tick
    /// The widget of a panel control.
    QWidget* Control(PanelControl control) const { return panelControls_->Control(control); }
    QAction* Menu(MenuEntry entry) const { return mainMenu_->Action(entry); }

protected:
    void closeEvent(QCloseEvent* event) override;
    /// The first show takes the zoom the player chose, as far as the screen has room for it.
    void showEvent(QShowEvent* event) override;

private:
    /// The menu bar from its table, with the entries the window's other parts add to it.
    void CreateMenus();
    /// Paints the window at once, before a message box or dialog covers it.
    void ShowCurrentPicture();
    void CreateControls();
    void SwitchLanguage(Language language);
    /// Shows the mode's controls and refills its lists and fields. With `keepInput` the typed
    /// texts and the selected rows survive (a language switch only translates them).
    void FillPanelControls(bool keepInput);
    /// Enables the menu entries that need a running game, or a game still going on.
    void UpdateMenus();
    /// Builds the statistics view into PageControl1.
    void CreateStatisticsView();
    /// Marks the rows of the player's own company in a grid whose first column names companies.
    void HighlightOwnRows(QTableWidget* grid) { ::HighlightOwnRows(*grid, state_); }

    /// The game, its panel and its file; every action of the player goes through it.
    GameSession session_;
    const GameState& state_;   ///< the session's game, for reading and painting
    const PanelState& panel_;  ///< the session's panel
    std::unique_ptr<SoundEffects> sounds_;
    std::unique_ptr<WindowFrontend> frontend_;  ///< what the rules show and ask, on this window
    std::unique_ptr<MainMenu> mainMenu_;
    std::unique_ptr<GameFiles> files_;          ///< New, Open, Save, Save as and the close
    StatisticsView* statisticsView_ = nullptr;  ///< a child of PageControl1
    GameFolders folders_;                       ///< where the player's files are kept and the sounds and help found
    FormSurface* surface_ = nullptr;
    std::unique_ptr<MapBackBuffer> mapBuffer_;  ///< the map and markers, and the animation over them
    MapAnimation animation_;
    TNGDialog* ngDialog_ = nullptr;
    TInfoDialog* infoDialog_ = nullptr;
    TZwischenDialog* zwischenDialog_ = nullptr;
    THighDialog* highDialog_ = nullptr;
    THelpWindow* helpWindow_ = nullptr;
    std::unique_ptr<PanelControls> panelControls_;

    /// The zoom menu's choice: keeps it in the settings file and shows the window at it.
    void ChooseZoom(int zoom);
    /// Fonts, places and sizes of everything in the window at `zoom_`.
    void ApplyZoom();
    int zoom_ = 100;                             ///< percent
    int wantedZoom_ = 100;                       ///< the settings file's zoom, taken at the first show
    bool shown_ = false;                         ///< the first show has taken the zoom
    bool closingBySignal_ = false;               ///< the close comes from a signal: nobody to ask
    std::array<BuiltControls, 2> pageControls_;  ///< the statistics view's two pages
    /// Set while a click that chose no town redraws: the open command keeps what was typed.
    bool keepInputOnRedraw_ = false;
    HandOverCover* handOverCover_ = nullptr;
    /// What the comforts change in the window itself: where the dialogs open, the title.
    void ApplyComforts();
};
