/// @file map_back_buffer.cpp The map's back buffer: when it is drawn afresh, what with, and the
/// animation's ticks over it.
#include "ui/map_back_buffer.h"

#include <QPainter>
#include <QWidget>

#include "commands/town_mark.h"
#include "ui/map_view.h"
#include "ui/town_mark_painter.h"
#include "ui/window_layouts.h"
#include "game/map_tables.h"
#include "ui/zoom.h"

MapBackBuffer::MapBackBuffer(const QWidget& surface, const GameState& state, const PanelState& panel)
    : surface_(surface), state_(state), panel_(panel)
{
}

qreal MapBackBuffer::Ratio() const { return surface_.devicePixelRatioF() * zoom_ / 100.0; }

void MapBackBuffer::SetZoom(int zoom)
{
    zoom_ = zoom;
    image_ = QImage();
}

uint64_t MapBackBuffer::LayerKey() const
{
    // Everything map and markers depend on; mixed into one number.
    uint64_t key = static_cast<uint64_t>(state_.GameActive) | static_cast<uint64_t>(state_.MapNumber & 0xff) << 1 |
                   static_cast<uint64_t>(panel_.CommandMode == PanelMode::Statistics) << 9 |
                   static_cast<uint64_t>(state_.CurrentCompany & 0xff) << 10 |
                   static_cast<uint64_t>(Ratio() * 4) << 18 | static_cast<uint64_t>(state_.SelectedTown & 0xff) << 56;
    const int c = state_.CurrentCompany;
    if (c >= 0 && c < kCompanies) {
        uint64_t bits = 0;
        for (int t = 0; t < kTowns; ++t) {
            for (int b = 0; b < kBrands; ++b)
                bits = bits << 1 | (state_.Capacity[c][b][t] > 0);
            bits = bits << 1 | state_.HasDepot[c][t];
        }
        key ^= bits << 24;
        // The breweries under construction and their months, folded in as one hash.
        uint64_t building = static_cast<uint64_t>(static_cast<uint32_t>(state_.MonthCount));
        for (const BreweryUnderConstruction& planned : BreweriesUnderConstruction(state_, c))
            building = building * 131 + static_cast<uint64_t>(planned.Town * kBrands + planned.Brand + 1);
        key ^= building * 0x9E3779B97F4A7C15ULL;
    }
    return key;
}

void MapBackBuffer::Rebuild()
{
    ++rebuilds_;
    layerKey_ = LayerKey();
    const qreal ratio = Ratio();
    if (image_.isNull() || image_.devicePixelRatio() != ratio) {
        // RGB32, so that the animation's raster operations apply to it. It holds the zoomed
        // window's pixels, and its ratio lets everything be drawn in layout pixels.
        image_ = QImage(QSize(Zoomed(kClientWidth, zoom_), Zoomed(kClientHeight, zoom_)) * surface_.devicePixelRatioF(),
                        QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
    }
    image_.fill(surface_.palette().color(QPalette::Button));
    // Map and markers go through the back buffer, which the map animation draws on too.
    QPainter b(&image_);
    PaintMap(b, pictures_, state_, panel_.CommandMode);
    if (state_.GameActive && panel_.CommandMode != PanelMode::Statistics) {
        DrawCompanyMarkers(b, pictures_, state_);
        DrawBreweriesUnderConstruction(b, pictures_, state_);
        DrawSelectedTownFrame(b, state_);
    }
}

const AnimationPictureSet& MapBackBuffer::AnimationPictures()
{
    const qreal ratio = Ratio();
    const int map = state_.MapNumber >= 1 && state_.MapNumber <= kMaps ? state_.MapNumber : 1;
    if (map != animationPicturesMap_ || ratio != animationPicturesRatio_) {
        auto image = [&](const std::string& name) {
            return pictures_.Get(name, ratio).toImage().convertToFormat(QImage::Format_RGB32);
        };
        for (int sprite = kSpriteDepot; sprite <= kSpriteMoney; ++sprite) {
            animationPictures_[sprite] = image(AnimationPictureName(sprite));
            animationPictures_[sprite + kMaskOffset] = image(AnimationPictureName(sprite + kMaskOffset));
        }
        animationPictures_[kPictureMap] = image(MapPictureName(map));
        animationPicturesMap_ = map;
        animationPicturesRatio_ = ratio;
    }
    return animationPictures_;
}

bool MapBackBuffer::DrawTick(const AnimationTick& tick)
{
    if (tick.Draws.empty())
        return false;
    if (image_.isNull() || image_.devicePixelRatio() != Ratio())
        Rebuild();
    PaintAnimationTick(image_, tick, AnimationPictures());
    holdsTick_ = true;
    return true;
}

void MapBackBuffer::Paint(QPainter& p, bool animationRunning)
{
    const bool keep = holdsTick_ || (animationRunning && LayerKey() == layerKey_);
    if (!keep || image_.isNull())
        Rebuild();
    holdsTick_ = false;
    p.drawImage(QRect(0, 0, Zoomed(kClientWidth, zoom_), Zoomed(kClientHeight, zoom_)), image_);
}
