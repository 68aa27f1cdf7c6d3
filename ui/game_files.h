/// @file game_files.h New, Open, Save, Save as and the window's close around the session: the
/// running game saved first when the player asks for it, the new-game and file dialogs, a save
/// that cannot write asking for another file, and the title after each.
#pragma once

#include <QString>
#include <functional>

#include "commands/game_session.h"

class HandOverCover;
class TNGDialog;
class WindowFrontend;

/// The window's parts the file actions use; the window owns them all.
struct GameFilesParts {
    TNGDialog* NewGameDialog = nullptr;
    WindowFrontend* Frontend = nullptr;  ///< keeps the title
    HandOverCover* Cover = nullptr;      ///< a turn in the middle of its hand-over is finished first
    // The window's hooks, which tests and tools replace; read at each use.
    const std::function<QString()>* ChooseOpenFile = nullptr;
    const std::function<QString()>* ChooseSaveFile = nullptr;
    const std::function<bool(TNGDialog& dialog)>* RunNewGameDialog = nullptr;
    /// Another game took the map's place: the guided game and network play start afresh.
    std::function<void()> GameReplaced;
};

/// What the Game menu's file entries and the close do with the game and its file.
class GameFiles {
public:
    GameFiles(GameSession& session, GameFilesParts parts);

    /// New: the running game saved first when the player wants, then the new game dialog.
    void New();
    /// What New does after the dialog's OK.
    void StartNewGame(const NewGameSettings& settings);
    /// Open: the running game saved first when the player wants, then the file dialog.
    void Open();
    /// Loads a savegame as Open does after its dialog; true when the game was replaced.
    bool OpenFile(const QString& path);
    /// Save: to the game's file, or to one the save dialog asks for.
    void Save();
    /// Save as: the save dialog, then the file chosen.
    void SaveAs();
    /// Writes the game to a chosen file; one that cannot be opened asks for another.
    void SaveToFile(const QString& path);
    /// Saves the running game first when the player asked to; true when New, Open or Exit may
    /// go on.
    bool MayLeaveRunningGame(GameSession::Leaving leaving);
    /// Whether another game may take the running one's place (the guided game, network play).
    bool MayReplaceGame() { return MayLeaveRunningGame(session_.BeforeReplacingGame()); }
    /// Whether the window may close. A close by a signal asks nobody: with autosave the game is
    /// saved (a failure is told on stderr), and the window goes.
    bool MayClose(bool bySignal);

private:
    GameSession& session_;
    GameFilesParts parts_;
};
