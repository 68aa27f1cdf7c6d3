/// @file map_back_buffer.h The map and its markers as one picture at the window's size: drawn
/// afresh only when what they show has changed, and the map animation's ticks drawn over it.
#pragma once

#include <QImage>
#include <cstdint>

#include "commands/command_panel.h"
#include "commands/map_animation.h"
#include "game/game_state.h"
#include "ui/animation_painter.h"
#include "ui/pictures.h"

class QPainter;
class QWidget;

class MapBackBuffer {
public:
    /// A buffer for the map shown on `surface` (its pixel ratio and colours) of the game and
    /// panel given; both are read at every paint.
    MapBackBuffer(const QWidget& surface, const GameState& state, const PanelState& panel);

    /// The map and its markers as last drawn, with the animation's ticks over them.
    const QImage& Image() const { return image_; }
    /// The pictures the map, the markers and the animation are drawn with.
    PictureSet& Pictures() { return pictures_; }
    /// The buffer's device pixel ratio: the screen's times the zoom.
    qreal Ratio() const;
    /// The zoom in percent; the map and markers are drawn afresh at the new size, and a running
    /// animation draws on over them.
    void SetZoom(int zoom);

    /// Draws the buffer over the surface's map. A tick's drawing is shown as it is, and so is a
    /// running animation's while the map and markers underneath stay the same; any other paint
    /// draws them afresh, and the following ticks keep drawing over them.
    void Paint(QPainter& p, bool animationRunning);
    /// Draws one animation tick into the buffer; false when the tick draws nothing (no repaint
    /// needed).
    bool DrawTick(const AnimationTick& tick);

    /// How often map and markers were drawn afresh.
    int Rebuilds() const { return rebuilds_; }

private:
    /// What the map and markers depend on, as one number.
    uint64_t LayerKey() const;
    /// Paints map and markers into the buffer at its ratio.
    void Rebuild();
    /// The map animation's pictures for the current map, at the buffer's ratio.
    const AnimationPictureSet& AnimationPictures();

    const QWidget& surface_;
    const GameState& state_;
    const PanelState& panel_;
    PictureSet pictures_;
    int zoom_ = 100;  ///< percent
    QImage image_;
    /// Set when an animation tick drew into the buffer since the last paint: that paint shows
    /// the buffer as it is instead of drawing the map afresh.
    bool holdsTick_ = false;
    uint64_t layerKey_ = 0;  ///< LayerKey() of the last rebuild
    int rebuilds_ = 0;
    AnimationPictureSet animationPictures_;
    int animationPicturesMap_ = 0;      ///< the map the pictures' map is of, 0 before the first
    qreal animationPicturesRatio_ = 0;  ///< the ratio they were made for
};
