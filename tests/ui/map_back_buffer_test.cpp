// The map's back buffer by itself: when map and markers are drawn afresh, when a running
// animation's drawing is kept, and the buffer's size at a zoom.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "commands/map_animation.h"
#include "ui/map_back_buffer.h"
#include "ui/window_layouts.h"
#include "ui/zoom.h"

namespace {

class MapBackBufferTest : public ::testing::Test {
protected:
    MapBackBufferTest()
    {
        state_.GameActive = true;
        state_.MapNumber = 1;
        panel_.CommandMode = PanelMode::Idle;
    }

    /// One paint of the surface, as its paint event does.
    void Paint(bool animationRunning)
    {
        QImage target(1600, 1100, QImage::Format_RGB32);
        QPainter p(&target);
        buffer_.Paint(p, animationRunning);
    }

    QWidget surface_;
    GameState state_;
    PanelState panel_;
    MapBackBuffer buffer_{surface_, state_, panel_};
};

// Without an animation every paint draws map and markers afresh: nothing else could have put
// them there.
TEST_F(MapBackBufferTest, WithoutAnimationEveryPaintRedraws)
{
    Paint(false);
    Paint(false);
    Paint(false);
    EXPECT_EQ(buffer_.Rebuilds(), 3);
}

// While the animation runs, a paint keeps the buffer (and the animation's drawing on it) as
// long as nothing the map and markers show has changed; each change draws them once afresh.
TEST_F(MapBackBufferTest, RunningAnimationRedrawsOnlyWhenTheLayerChanges)
{
    Paint(true);
    ASSERT_EQ(buffer_.Rebuilds(), 1);
    Paint(true);
    Paint(true);
    EXPECT_EQ(buffer_.Rebuilds(), 1) << "nothing changed";

    struct Change {
        const char* What;
        std::function<void(GameState&, PanelState&)> Apply;
    };
    const Change changes[] = {
        {"selected town", [](GameState& s, PanelState&) { s.SelectedTown = 4; }},
        {"company on turn", [](GameState& s, PanelState&) { s.CurrentCompany = 1; }},
        {"a brewery", [](GameState& s, PanelState&) { s.Capacity[1][0][4] = 500; }},
        {"a depot", [](GameState& s, PanelState&) { s.HasDepot[1][7] = true; }},
        {"the statistics view", [](GameState&, PanelState& p) { p.CommandMode = PanelMode::Statistics; }},
        {"the map", [](GameState& s, PanelState&) { s.MapNumber = 2; }},
    };
    int rebuilds = 1;
    for (const Change& change : changes) {
        change.Apply(state_, panel_);
        Paint(true);
        EXPECT_EQ(buffer_.Rebuilds(), ++rebuilds) << change.What;
        Paint(true);
        EXPECT_EQ(buffer_.Rebuilds(), rebuilds) << change.What << ", painted again";
    }
    // A change that does not show on the map keeps the buffer.
    state_.Account[1][0] += 1000;
    Paint(true);
    EXPECT_EQ(buffer_.Rebuilds(), rebuilds) << "an account";
}

// A tick's drawing survives the next paint even without a running animation (the last tick
// stops the timer and must still be seen); the paint after that draws the map afresh.
TEST_F(MapBackBufferTest, TickIsShownOnceThenMapIsRedrawn)
{
    Paint(false);
    const QImage before = buffer_.Image().copy();
    MapAnimation animation;
    ASSERT_TRUE(animation.Start(3, 0, kAnimDepotAppears));
    // Up to the first tick that lays a sprite over the map.
    auto drawsSprite = [](const AnimationTick& t) {
        return std::any_of(t.Draws.begin(), t.Draws.end(),
                           [](const AnimationDraw& d) { return d.Mode == BlitMode::Or; });
    };
    AnimationTick tick;
    while (!drawsSprite(tick) && animation.Running()) {
        tick = animation.Step(state_.MapNumber);
        if (!drawsSprite(tick))
            buffer_.DrawTick(tick);
    }
    ASSERT_TRUE(drawsSprite(tick));
    Paint(false);  // shows what the ticks before drew
    Paint(false);  // and draws the map afresh
    ASSERT_EQ(buffer_.Image(), before);
    ASSERT_TRUE(buffer_.DrawTick(tick));
    EXPECT_NE(buffer_.Image(), before) << "the tick drew nothing";
    const int rebuilds = buffer_.Rebuilds();
    Paint(false);
    EXPECT_EQ(buffer_.Rebuilds(), rebuilds);
    EXPECT_NE(buffer_.Image(), before);
    Paint(false);
    EXPECT_EQ(buffer_.Rebuilds(), rebuilds + 1);
    EXPECT_EQ(buffer_.Image(), before);
    EXPECT_FALSE(buffer_.DrawTick(AnimationTick{})) << "a tick without drawings asks for no paint";
}

// The buffer holds the zoomed window's pixels; a zoom drops it, and a running animation's next
// paint draws map and markers at the new size.
TEST_F(MapBackBufferTest, ZoomSizesTheBuffer)
{
    for (const int zoom : {150, 200, 100}) {
        buffer_.SetZoom(zoom);
        EXPECT_TRUE(buffer_.Image().isNull()) << zoom;
        Paint(true);
        const qreal ratio = surface_.devicePixelRatioF();
        EXPECT_EQ(buffer_.Image().size(), QSize(Zoomed(kClientWidth, zoom), Zoomed(kClientHeight, zoom)) * ratio)
            << zoom;
        EXPECT_DOUBLE_EQ(buffer_.Image().devicePixelRatio(), ratio * zoom / 100.0) << zoom;
        EXPECT_DOUBLE_EQ(buffer_.Ratio(), ratio * zoom / 100.0) << zoom;
    }
}

}  // namespace
