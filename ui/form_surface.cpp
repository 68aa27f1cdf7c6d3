/// @file form_surface.cpp The main window's drawing surface: its size at a zoom, its paint and
/// the map's click.
#include "ui/form_surface.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/window_layouts.h"
#include "ui/zoom.h"

FormSurface::FormSurface(QWidget* window, PaintHandler paint, ClickHandler click)
    : QWidget(window), paint_(std::move(paint)), click_(std::move(click))
{
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FormSurface::SetZoom(int zoom)
{
    zoom_ = zoom;
    setFixedSize(Zoomed(kClientWidth, zoom_), Zoomed(kClientHeight, zoom_));
}

void FormSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint_(p);
}

void FormSurface::mousePressEvent(QMouseEvent* event) { Click(event, false); }

void FormSurface::mouseDoubleClickEvent(QMouseEvent* event) { Click(event, true); }

void FormSurface::Click(QMouseEvent* event, bool doubleClick)
{
    const MouseButton button = event->button() == Qt::RightButton  ? MouseButton::Right
                               : event->button() == Qt::LeftButton ? MouseButton::Left
                                                                   : MouseButton::Middle;
    const QPoint at = event->position().toPoint();
    click_(button, doubleClick, Unzoomed(at.x(), zoom_), Unzoomed(at.y(), zoom_));
}
