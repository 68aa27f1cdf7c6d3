/// @file game_files.cpp The Game menu's file entries and the window's close.
#include "ui/game_files.h"

#include <cstdio>

#include "platform/cp1252.h"
#include "ui/hand_over_cover.h"
#include "ui/newgame.h"
#include "ui/window_frontend.h"

GameFiles::GameFiles(GameSession& session, GameFilesParts parts) : session_(session), parts_(std::move(parts)) {}

void GameFiles::StartNewGame(const NewGameSettings& settings)
{
    session_.NewGame(settings);
    parts_.GameReplaced();
}

bool GameFiles::MayLeaveRunningGame(GameSession::Leaving leaving)
{
    if (leaving != GameSession::Leaving::SaveFirst)
        return leaving == GameSession::Leaving::Go;
    session_.SetLeaving(true);
    Save();
    session_.SetLeaving(false);
    // A save that was cancelled or failed keeps the player in the game.
    return !session_.Changed();
}

void GameFiles::New()
{
    if (!MayReplaceGame())
        return;
    parts_.NewGameDialog->Prepare(session_.State());
    if (!(*parts_.RunNewGameDialog)(*parts_.NewGameDialog))
        return;
    StartNewGame(parts_.NewGameDialog->Settings());
}

bool GameFiles::OpenFile(const QString& path)
{
    const bool opened = session_.Open(path.toStdString());
    if (opened)
        parts_.GameReplaced();
    parts_.Frontend->UpdateTitle();
    return opened;
}

void GameFiles::Open()
{
    if (!MayReplaceGame())
        return;
    const QString path = (*parts_.ChooseOpenFile)();
    if (!path.isEmpty())
        OpenFile(path);
}

void GameFiles::SaveToFile(const QString& path)
{
    // A file that cannot be opened for writing: the save dialog asks for another one.
    const SaveStatus status = session_.SaveAs(path.toStdString());
    parts_.Frontend->UpdateTitle();
    if (status == SaveStatus::CannotOpen)
        SaveAs();
}

void GameFiles::Save()
{
    // Without a file yet, or one that cannot be opened for writing (the session has said why),
    // the save dialog asks for one; cancelling it ends the command. A failed write has been
    // reported already and left the old file as it was.
    if (session_.Save() == SaveStatus::CannotOpen)
        SaveAs();
    parts_.Frontend->UpdateTitle();
}

void GameFiles::SaveAs()
{
    if (!session_.State().GameActive)
        return;  // nothing to save: no dialog either
    const QString path = (*parts_.ChooseSaveFile)();
    if (!path.isEmpty())
        SaveToFile(path);
}

bool GameFiles::MayClose(bool bySignal)
{
    if (bySignal) {
        std::string why;
        if (!session_.LeaveWithoutQuestion(&why))
            std::fprintf(stderr, "tavrek: %s\n", ControlsReplaced(why).c_str());
        return true;
    }
    // The turn in the middle of its hand-over is finished first.
    if (parts_.Cover->isVisible())
        return false;
    if (!MayLeaveRunningGame(session_.BeforeClosing()))
        return false;
    session_.Leave();
    return true;
}
