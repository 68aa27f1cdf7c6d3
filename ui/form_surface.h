/// @file form_surface.h The main window's drawing surface: the map, the panel's texts and every
/// panel control sit on it at the zoomed layout's coordinates.
#pragma once

#include <QWidget>
#include <functional>

#include "commands/town_selection.h"

class FormSurface : public QWidget {
public:
    using PaintHandler = std::function<void(QPainter& p)>;
    /// The map's click in layout pixels, whatever the zoom.
    using ClickHandler = std::function<void(MouseButton button, bool doubleClick, int x, int y)>;

    /// A surface of the layout's size on `window`, painted by `paint`; a click that hits no
    /// control goes to `click`.
    FormSurface(QWidget* window, PaintHandler paint, ClickHandler click);

    /// The zoom in percent: the surface's size, and the scale a click is taken back from.
    void SetZoom(int zoom);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The second press of a double click arrives here instead of as a press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Click(QMouseEvent* event, bool doubleClick);

    PaintHandler paint_;
    ClickHandler click_;
    int zoom_ = 100;  ///< percent
};
