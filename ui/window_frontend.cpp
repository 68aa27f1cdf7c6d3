/// @file window_frontend.cpp The main window's side of the frontend seam.
#include "ui/window_frontend.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTranslator>

#include "commands/game_session.h"
#include "commands/hand_over.h"
#include "game/status_line.h"
#include "ui/hand_over_cover.h"
#include "ui/language_tables.h"
#include "ui/sound_effects.h"
#include "ui/zwischen.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

WindowFrontend::WindowFrontend(const GameSession& session, WindowFrontendParts parts, Frontend* dialogs)
    : session_(session), parts_(std::move(parts)), dialogs_(dialogs), boxes_(parts_.Window)
{
}

// Out of line, where the translator is a whole type; it takes itself out of the application.
WindowFrontend::~WindowFrontend() = default;

void WindowFrontend::ShowMessage(const LocalText& text, const LocalText& caption, MessageIcon icon)
{
    parts_.BeforeBox();
    if (dialogs_)
        dialogs_->ShowMessage(text, caption, icon);
    else
        boxes_.Show(text, caption, icon, session_.State().Program.Language, parts_.Zoom());
}

bool WindowFrontend::AskYesNo(const LocalText& text, const LocalText& caption)
{
    parts_.BeforeBox();
    if (dialogs_)
        return dialogs_->AskYesNo(text, caption);
    return boxes_.AskYesNo(text, caption, session_.State().Program.Language, parts_.Zoom());
}

YesNoCancel WindowFrontend::AskYesNoCancel(const LocalText& text, const LocalText& caption)
{
    parts_.BeforeBox();
    if (dialogs_)
        return dialogs_->AskYesNoCancel(text, caption);
    return boxes_.AskYesNoCancel(text, caption, session_.State().Program.Language, parts_.Zoom());
}

void WindowFrontend::PlaySoundEffect(int number)
{
    parts_.Sounds->Play(number);
    if (dialogs_)
        dialogs_->PlaySoundEffect(number);
}

void WindowFrontend::ShowStatusLine(const LocalText& line)
{
    parts_.StatusBar->showMessage(Q(line.In(session_.State().Program.Language)));
    if (dialogs_)
        dialogs_->ShowStatusLine(line);
}

void WindowFrontend::SetCaption(const LocalText& caption)
{
    lastCaption_ = caption;
    UpdateTitle();
    if (dialogs_)
        dialogs_->SetCaption(caption);
}

void WindowFrontend::Redraw()
{
    // A command or a month may have changed the game: the title's mark follows.
    UpdateTitle();
    if (dialogs_)
        dialogs_->Redraw();
}

void WindowFrontend::StartAnimation(int town, int nextTown, int stage)
{
    if (dialogs_)
        dialogs_->StartAnimation(town, nextTown, stage);
}

void WindowFrontend::HandOverTo(int company)
{
    const GameState& s = session_.State();
    if (parts_.HandOverOption->isChecked() && s.TwoPlayer) {
        // Map, panel and menus wait under the cover until the next player takes the machine.
        QMenuBar* menus = parts_.Window->menuBar();
        menus->setEnabled(false);
        parts_.Cover->Show(Q(HandOverText(s, company).In(s.Program.Language)));
        (*parts_.WaitForHandOver)(*parts_.Cover);
        parts_.Cover->Take();
        menus->setEnabled(true);
    }
    if (dialogs_)
        dialogs_->HandOverTo(company);
}

void WindowFrontend::ShowBestOpponentDialog()
{
    parts_.BeforeBox();
    if (dialogs_) {
        dialogs_->ShowBestOpponentDialog();
        return;
    }
    parts_.BestOpponent->ShowFor(session_.State());
}

void WindowFrontend::UpdateTitle() { parts_.Window->setWindowTitle(Q(session_.Title(lastCaption_))); }

void WindowFrontend::ApplyLanguage(Language language)
{
    lastCaption_ = WindowTitle();
    UpdateTitle();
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
}

void WindowFrontend::ShowFileError(const QString& path)
{
    const std::string file = QDir::toNativeSeparators(path).toStdString();
    ShowMessage({Format("The file %s could not be opened.", file.c_str()),
                 Format("Die Datei %s konnte nicht geöffnet werden.", file.c_str())},
                FileErrorCaption(), MessageIcon::Warning);
}
