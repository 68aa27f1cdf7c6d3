/// @file main_menu.cpp The main window's menu bar and the loop that builds it.
#include "ui/main_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenuBar>

#include "ui/Tavrek95.h"

namespace {

using E = MenuEntry;
using F = TForm1;
constexpr MenuCheck kToggle = MenuCheck::Toggle;
constexpr MenuCheck kOneOf = MenuCheck::OneOf;
constexpr MenuNeeds kGame = MenuNeeds::Game;
constexpr MenuNeeds kRunning = MenuNeeds::RunningGame;
constexpr MenuNeeds kOwnTurn = MenuNeeds::OwnTurn;

}  // namespace

// The entries other parts of the window add (guided game, network game, the history's views and
// options, the town forecast) find their places among these after the loop.
const std::array<MainMenuItem, kMenuEntries> kMainMenu = {{
    {E::Game1, "Game1", {}, nullptr},
    {E::New1, "New1", E::Game1, &F::New1Click, {}, {}, "Ctrl+N"},
    {E::Open1, "Open1", E::Game1, &F::Open1Click, {}, {}, "Ctrl+O"},
    {E::Save1, "Save1", E::Game1, &F::Save1Click, {}, {}, "Ctrl+S", kGame},
    {E::Saveas1, "Saveas1", E::Game1, &F::Saveas1Click, {}, {}, "Ctrl+Shift+S", kGame},
    {E::Exit1, "Exit1", E::Game1, &F::Exit1Click, {}, {}, "Ctrl+Q"},
    {E::Standingorders1, "Standingorders1", {}, nullptr},
    {E::New2, "New2", E::Standingorders1, &F::New2Click, {}, {}, "", kOwnTurn},
    {E::Delete1, "Delete1", E::Standingorders1, &F::Delete1Click, {}, {}, "", kOwnTurn},
    {E::DisplayChange1, "DisplayChange1", E::Standingorders1, &F::DisplayChange1Click, {}, {}, "", kOwnTurn},
    {E::Statistics1, "Statistics1", {}, nullptr},
    {E::MarketShares1, "MarketShares1", E::Statistics1, &F::MarketShares1Click, {}, {}, "", kRunning},
    {E::StatisticDialog1, "StatisticDialog1", E::Statistics1, &F::StatisticDialog1Click, {}, {}, "", kRunning},
    {E::Bestopponent1, "Bestopponent1", E::Statistics1, &F::Bestopponent1Click, kToggle, true},
    {E::Highscore1, "Highscore1", E::Statistics1, &F::Highscore1Click, {}, {}, "", {}, true},
    {E::Sound1, "Sound1", {}, nullptr},
    {E::Sound2, "Sound2", E::Sound1, &F::Sound2Click, kToggle},
    {E::EditNames1, "EditNames1", E::Sound1, &F::EditNames1Click},
    {E::RestoreNames1, "RestoreNames1", E::Sound1, &F::RestoreNames1Click, {}, {}, "", MenuNeeds::LocalGame},
    {E::FastExit1, "FastExit1", E::Sound1, &F::FastExit1Click, kToggle},
    {E::HandOverScreen1, "HandOverScreen1", E::Sound1, &F::HandOverScreen1Click, kToggle},
    {E::Comforts1, "Comforts1", E::Sound1, &F::Comforts1Click, kToggle},
    {E::Zoom1, "Zoom1", E::Sound1, nullptr},
    {E::Zoom100, "Zoom100", E::Zoom1, &F::Zoom100Click, kOneOf, true},
    {E::Zoom150, "Zoom150", E::Zoom1, &F::Zoom150Click, kOneOf},
    {E::Zoom200, "Zoom200", E::Zoom1, &F::Zoom200Click, kOneOf},
    {E::Language1, "Language1", {}, nullptr},
    {E::English1, "English1", E::Language1, &F::English1Click},
    {E::Deutsch1, "Deutsch1", E::Language1, &F::Deutsch1Click},
    {E::Help1, "Help1", {}, nullptr},
    {E::Contents1, "Contents1", E::Help1, &F::Contents1Click, {}, {}, "F1"},
    {E::Info1, "Info1", E::Help1, &F::Info1Click, {}, {}, "", {}, true},
}};

MainMenu::MainMenu(TForm1& window)
{
    std::array<QActionGroup*, kMenuEntries> groups{};  // a menu's OneOf entries, by the menu
    for (const MainMenuItem& item : kMainMenu) {
        const QString caption = QString::fromStdString(kMenuCaptions[static_cast<size_t>(item.Entry)].English);
        QMenu* parent = item.Parent ? Submenu(*item.Parent) : nullptr;
        if (parent && item.SeparatorBefore)
            parent->addSeparator();
        QAction* action = nullptr;
        if (!item.Handler) {
            QMenu* menu = parent ? parent->addMenu(caption) : window.menuBar()->addMenu(caption);
            menu->setObjectName(item.Name);
            action = menu->menuAction();
        } else {
            action = parent->addAction(caption);
            action->setCheckable(item.Check != MenuCheck::None);
            QObject::connect(action, &QAction::triggered, &window, item.Handler);
            if (item.Check == MenuCheck::OneOf) {
                QActionGroup*& group = groups[static_cast<size_t>(*item.Parent)];
                if (!group)
                    group = new QActionGroup(&window);
                group->addAction(action);
            }
            action->setChecked(item.Checked);
            if (item.Shortcut[0] != '\0')
                action->setShortcut(QKeySequence(item.Shortcut));
        }
        action->setObjectName(item.Name);
        actions_[static_cast<size_t>(item.Entry)] = action;
    }
}

QMenu* MainMenu::Submenu(MenuEntry entry) const { return Action(entry)->menu(); }

void MainMenu::Update(const MenuState& state) const
{
    for (const MainMenuItem& item : kMainMenu) {
        bool open = true;
        switch (item.Needs) {
        case MenuNeeds::Nothing:
            continue;
        case MenuNeeds::Game:
            open = state.GameOnMap;
            break;
        case MenuNeeds::RunningGame:
            open = state.GameRunning;
            break;
        case MenuNeeds::OwnTurn:
            open = state.GameRunning && state.OwnTurn;
            break;
        case MenuNeeds::LocalGame:
            open = state.LocalGame;
            break;
        }
        Action(item.Entry)->setEnabled(open);
    }
}

void MainMenu::ApplyLanguage(Language language) const
{
    for (const MainMenuItem& item : kMainMenu)
        Action(item.Entry)
            ->setText(QString::fromStdString(kMenuCaptions[static_cast<size_t>(item.Entry)].In(language)));
}
