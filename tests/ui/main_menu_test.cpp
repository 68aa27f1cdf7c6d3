/// @file main_menu_test.cpp The menu bar's table walked, and the built menu bar read back entry by
/// entry: captions, shortcuts, check marks and what is closed, on the start screen and in a game.
#include <QMenuBar>
#include <map>
#include <set>
#include <sstream>

#include "ui/main_menu.h"
#include "window_fixture.h"

TEST(MainMenuTable, EveryEntryHasBothCaptionsAUniqueNameAnEarlierMenuAndAUniqueShortcut)
{
    std::ostringstream faults;
    std::set<std::string_view> names;
    std::set<std::string_view> shortcuts;
    std::set<MenuEntry> entries;
    std::set<MenuEntry> menus;  // the entries so far that open a menu
    for (const MainMenuItem& item : kMainMenu) {
        const std::string name(item.Name);
        const LocalText& caption = kMenuCaptions[static_cast<size_t>(item.Entry)];
        if (name.empty())
            faults << "an entry without a name\n";
        if (!names.insert(item.Name).second)
            faults << name << ": name twice\n";
        if (!entries.insert(item.Entry).second)
            faults << name << ": entry twice\n";
        if (caption.English.empty() || caption.German.empty())
            faults << name << ": caption without both languages\n";
        if (item.Parent && !menus.count(*item.Parent))
            faults << name << ": its menu is not an earlier menu\n";
        if (!item.Parent && item.Handler)
            faults << name << ": a command on the bar itself\n";
        if (!item.Handler && (item.Check != MenuCheck::None || item.Shortcut[0] != '\0'))
            faults << name << ": a menu with a check mark or shortcut\n";
        if (item.Shortcut[0] != '\0' && !shortcuts.insert(item.Shortcut).second)
            faults << name << ": shortcut " << item.Shortcut << " twice\n";
        if (item.Shortcut[0] != '\0' && QKeySequence(item.Shortcut).isEmpty())
            faults << name << ": shortcut " << item.Shortcut << " unreadable\n";
        if (item.Checked && item.Check == MenuCheck::None)
            faults << name << ": checked but not checkable\n";
        if (!item.Handler)
            menus.insert(item.Entry);
    }
    // Every entry of the window is in the table, so the window can hand out each one.
    EXPECT_EQ(entries.size(), static_cast<size_t>(kMenuEntries));
    EXPECT_EQ(faults.str(), "");
}

namespace {

/// One line per entry: caption (a tab as \t), shortcut, [x] or [ ] when checkable, "(off)" when closed; the
/// entries of a menu indented under it, "--" for a separator.
void List(const QMenu& menu, int depth, std::ostringstream& out)
{
    for (QAction* a : menu.actions()) {
        out << std::string(2 * depth, ' ');
        if (a->isSeparator()) {
            out << "--\n";
            continue;
        }
        out << a->text().replace('\t', "\\t").toStdString();
        if (!a->shortcut().isEmpty())
            out << " " << a->shortcut().toString().toStdString();
        if (a->isCheckable())
            out << (a->isChecked() ? " [x]" : " [ ]");
        if (!a->isEnabled())
            out << " (off)";
        out << "\n";
        if (a->menu())
            List(*a->menu(), depth + 1, out);
    }
}

std::string Listing(const TForm1& form)
{
    std::ostringstream out;
    for (QAction* bar : form.menuBar()->actions()) {
        out << bar->text().toStdString() << (bar->isEnabled() ? "" : " (off)") << "\n";
        List(*bar->menu(), 1, out);
    }
    return out.str();
}

}  // namespace

TEST_F(WindowTest, TheMenuBarReadsAsEverBeforeOnTheStartScreenAndInAGame)
{
    TForm1& form = Open();
    EXPECT_EQ(Listing(form), R"(&Game
  &New Ctrl+N
  &Guided Game
  &Open Ctrl+O
  &Save Ctrl+S (off)
  Save &as... Ctrl+Shift+S (off)
  Net&work Game
    &Host...
    &Join...
    &Resume...
  &Exit Ctrl+Q
&Standing orders
  &New (off)
  &Delete (off)
  D&isplay (off)
S&tatistics
  &Market Shares (off)
  &Statistics (off)
  &Best opponent [x]
  --
  &Highscore
  --
  Month &report... (off)
  History &charts... (off)
  Message &log... (off)
  A&dvisor... (off)
  Town &Forecast...\tF (off)
  Month report &after each turn [ ]
&Options
  Sound [x]
  Edit Names
  Restore Names
  Autosave On Exit [ ]
  Hand-over Screen [ ]
  Comforts [ ]
  &Advisor after each turn [ ]
  &Zoom
    100 % [x]
    150 % [ ]
    200 % [ ]
&Language
  &English
  &Deutsch
&Help
  &Contents F1
  --
  Inf&o
)");

    form.Menu(MenuEntry::Deutsch1)->trigger();
    NewGameSettings settings;
    settings.Map = 1;
    form.StartNewGame(settings);
    EXPECT_EQ(Listing(form), R"(&Spiel
  &Neu Ctrl+N
  &Geführtes Spiel
  Ö&ffnen Ctrl+O
  &Speichern Ctrl+S
  Speichern &als... Ctrl+Shift+S
  Net&zwerkspiel
    Spiel &eröffnen...
    &Beitreten...
    &Fortsetzen...
  &Ende Ctrl+Q
&Daueraufträge
  &Neu
  &Löschen
  &Anzeigen
S&tatistik
  &Marktanteile
  &Statistiken
  &Zwischenstand [x]
  --
  &Bestenliste
  --
  Mo&natsbericht...
  &Verlauf...
  M&eldungen...
  Be&rater...
  Vorschau für die S&tadt...\tF (off)
  Monatsbericht nach &jedem Zug [ ]
&Optionen
  Sound [x]
  Namen ändern
  Namen Wiederherstellen
  Autosave bei Beenden [ ]
  Übergabebildschirm [ ]
  Komfort [ ]
  &Berater nach jedem Zug [ ]
  &Vergrößerung
    100 % [x]
    150 % [ ]
    200 % [ ]
Spr&ache
  &English
  &Deutsch
&Hilfe
  &Inhalt F1
  --
  Inf&o
)");
}
