/// @file main_menu.h The main window's menu bar as one table: every entry with its menu, its
/// handler, its check mark, its shortcut and what it needs to be open; one loop builds it.
#pragma once

#include <array>
#include <optional>

#include "game/text.h"
#include "ui/language_tables.h"

class QAction;
class QMenu;
class QMenuBar;
class TForm1;

/// Whether an entry carries a check mark.
enum class MenuCheck {
    None,
    Toggle,  ///< on and off by itself
    OneOf,   ///< one of its menu's OneOf entries, the others cleared when it is chosen
};

/// What an entry needs to be open.
enum class MenuNeeds {
    Nothing,
    Game,         ///< a game on the map, running or ended
    RunningGame,  ///< a game that has not ended
    OwnTurn,      ///< a running game on this player's turn (in a network game, not while waiting)
    LocalGame,    ///< anything but a running network game, whose names live on the server
};

/// What the window is doing, for the entries' MenuNeeds.
struct MenuState {
    bool GameOnMap = false;
    bool GameRunning = false;
    bool OwnTurn = false;
    bool LocalGame = true;
};

/// One entry of the menu bar. Its captions are kMenuCaptions[Entry].
struct MainMenuItem {
    MenuEntry Entry;
    const char* Name;                 ///< the entry's object name, as on the window
    std::optional<MenuEntry> Parent;  ///< the menu it sits in; none for a menu of the bar itself
    void (TForm1::*Handler)();        ///< what choosing it does; null for an entry that opens a menu
    MenuCheck Check = MenuCheck::None;
    bool Checked = false;       ///< its check mark when the window opens
    const char* Shortcut = "";  ///< the same on every desktop, as the hints name it; "" for none
    MenuNeeds Needs = MenuNeeds::Nothing;
    bool SeparatorBefore = false;
};

/// The menu bar in its order, menus before their entries.
extern const std::array<MainMenuItem, kMenuEntries> kMainMenu;

/// The window's menu bar built from kMainMenu, each entry connected to its handler.
class MainMenu {
public:
    explicit MainMenu(TForm1& window);

    QAction* Action(MenuEntry entry) const { return actions_[static_cast<size_t>(entry)]; }
    /// The menu an entry opens (Game, Statistics, Options ...), for the entries others add to it.
    QMenu* Submenu(MenuEntry entry) const;
    /// Opens each entry whose needs the window's state meets; closes the others.
    void Update(const MenuState& state) const;
    /// Every entry's caption in the language.
    void ApplyLanguage(Language language) const;

private:
    std::array<QAction*, kMenuEntries> actions_{};
};
