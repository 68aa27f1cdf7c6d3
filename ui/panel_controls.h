/// @file panel_controls.h The command panel's controls: made from the main window's layout
/// table, filled from the panel content, read back into a command; the panel's focus, its keys,
/// its words and its zoom.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "commands/command.h"
#include "commands/panel_content.h"
#include "ui/layout_builder.h"

class GameSession;
class PriceForecastLabels;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QRadioButton;
class QShortcut;
class QStatusBar;
class QTabWidget;
class QTableWidget;

/// The panel's widgets, named as on the window (and as their object names).
struct PanelWidgets {
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QListWidget* ListBox3 = nullptr;
    QListWidget* ListBox4 = nullptr;
    QListWidget* ListBox5 = nullptr;
    QListWidget* ListBox6 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QTableWidget* StringGrid1 = nullptr;  ///< last month's sales (mode 6)
    QTableWidget* StringGrid2 = nullptr;  ///< market shares (mode 11), filled by the statistics
    QTabWidget* PageControl1 = nullptr;   ///< statistics view (mode 15) over the map
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

/// The controls of the main window's panel. They sit on the window's surface; the window
/// connects the buttons to its handlers and asks this class to show a mode and to read OK's
/// command. Everything else the panel shows follows the session it is given.
class PanelControls : public PanelWidgets {
public:
    /// Makes the controls on `surface` in the layout table's order, with the sales and
    /// market-share grids set up and the price fields' forecast beside them.
    PanelControls(QWidget& surface, GameSession& session);

    /// The keys of the panel, once every control is on the surface: the Tab order, Enter on a
    /// focused button and the first Down in a list; Enter, Escape and N in the whole `window`,
    /// and Page Down and Up to walk the towns while `cover` is not up.
    void InstallKeys(QWidget& window, const QWidget& cover);

    /// The widget of a panel control.
    QWidget* Control(PanelControl control) const;

    /// Shows the open mode's controls (`content`, the session's for it), OK and Cancel in its
    /// words and the keys it takes, and refills its lists, fields and grids. With `keepInput` the typed texts and the
    /// selected rows survive (a language switch only translates them). A newly opened mode takes the keyboard.
    void Fill(const PanelContent& content, bool keepInput);

    /// OK's command in a command mode, made of the chosen rows and the typed fields; none in
    /// the modes whose OK only turns a page or closes a view.
    std::optional<Command> GatherCommand() const;

    /// The table's captions and hints in the game's language, the access keys (named in the
    /// hints with the comforts), the price forecast and OK and Cancel in the open mode's words.
    void ApplyLanguage();

    /// Places, sizes, grids and the price forecast at a zoom in percent; the window's font is
    /// set first.
    void SetZoom(int zoom);

    /// The panel's band and the open mode's texts, at their zoomed places in the zoomed font.
    void PaintTexts(QPainter& p) const;

private:
    /// OK and Cancel carry the mode's own word where it has one.
    void ShowOkAndCancelCaptions(const PanelContent& content);
    /// Puts the keyboard into a newly opened mode: its first field or list, else OK.
    void FocusFirstControl(const PanelContent& content);

    QWidget& surface_;
    GameSession& session_;
    BuiltControls controls_;                        ///< the controls as the layout table built them
    std::array<QShortcut*, 2> okKeys_{};            ///< Return and Enter press OK
    QShortcut* cancelKey_ = nullptr;                ///< Escape presses Cancel
    QShortcut* nextTurnKey_ = nullptr;              ///< N ends the month from the idle panel
    PriceForecastLabels* priceForecast_ = nullptr;  ///< beside the price fields
    PanelMode focusedMode_ = PanelMode::None;       ///< the mode the keyboard was last put into
    int zoom_ = 100;                                ///< percent
};
