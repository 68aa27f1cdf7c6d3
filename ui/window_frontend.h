/// @file window_frontend.h What the rules tell and ask, shown by the main window: message boxes
/// and questions, sounds, the status line, the title, the hand-over screen and the best-opponent
/// dialog; each passed on to a test's or tool's frontend when one is set.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "game/frontend.h"
#include "game/text.h"
#include "ui/message_boxes.h"

class GameSession;
class HandOverCover;
class QAction;
class QMainWindow;
class QStatusBar;
class QTranslator;
class SoundEffects;
class TZwischenDialog;

/// The parts of the window the seam shows things on; the window owns them all.
struct WindowFrontendParts {
    QMainWindow* Window = nullptr;  ///< the title; its menu bar waits out a hand-over; boxes are modal over it
    QStatusBar* StatusBar = nullptr;
    SoundEffects* Sounds = nullptr;
    HandOverCover* Cover = nullptr;     ///< the screen between two players' turns
    QAction* HandOverOption = nullptr;  ///< whether that screen is shown
    TZwischenDialog* BestOpponent = nullptr;
    /// Paints the window as it is now, before a box or dialog covers it.
    std::function<void()> BeforeBox;
    /// The window's zoom in percent, which the boxes take.
    std::function<int()> Zoom;
    /// Waits until the next player takes the covered window (the window's hook, which tests
    /// replace; read at each hand-over).
    const std::function<void(HandOverCover&)>* WaitForHandOver = nullptr;
};

/// The Qt side of the rules' frontend for the main window. Redraw and StartAnimation only keep
/// the title and pass on: the map and panel are the window's own.
class WindowFrontend : public Frontend {
public:
    WindowFrontend(const GameSession& session, WindowFrontendParts parts, Frontend* dialogs);
    ~WindowFrontend() override;

    /// When set, message boxes, questions and the best-opponent dialog go there instead of the
    /// screen; everything else is passed on after the window has shown it.
    void SetDialogs(Frontend* dialogs) { dialogs_ = dialogs; }

    void ShowMessage(const LocalText& text, const LocalText& caption, MessageIcon icon) override;
    bool AskYesNo(const LocalText& text, const LocalText& caption) override;
    YesNoCancel AskYesNoCancel(const LocalText& text, const LocalText& caption) override;
    void PlaySoundEffect(int number) override;
    void ShowStatusLine(const LocalText& line) override;
    void SetCaption(const LocalText& caption) override;
    void Redraw() override;
    void StartAnimation(int town, int nextTown, int stage) override;
    void ShowBestOpponentDialog() override;
    void HandOverTo(int company) override;

    /// Shows the title for the caption the rules set last and the game's file.
    void UpdateTitle();
    /// The title in the language's own caption, and Qt's own buttons (Yes, No, Cancel, the file
    /// dialogs) in the language.
    void ApplyLanguage(Language language);
    /// "The file ... could not be opened."
    void ShowFileError(const QString& path);

private:
    const GameSession& session_;
    WindowFrontendParts parts_;
    Frontend* dialogs_;
    MessageBoxes boxes_;                         ///< the Qt boxes when no test or tool answers instead
    LocalText lastCaption_;                      ///< the caption the rules set last; the title adds the file's name
    std::unique_ptr<QTranslator> qtTranslator_;  ///< Qt's own words in German; none in English
};
