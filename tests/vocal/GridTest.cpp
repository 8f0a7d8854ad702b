/*
 * Tests Tessark::Grid, which turns the markers of an x and a y Ruler into line positions, a flat
 * vertex array and one combined view transform. The panel case checks the layout built from
 * AnalyserPanel's frequency and gain markers. The rest set markers on hand-built rulers and check
 * several behaviours. Positions are normalised by each ruler's range, only an inverted x ruler
 * mirrors and the anchor marker has no line. Only the grid's own rulers are followed, and it keeps
 * working after they are deleted.
 */
#include "AnalyserPanel.h"

#include "support/TestSupport.h"

#include <cmath>
#include <memory>

using Tessark::Grid;
using Tessark::Ruler;

namespace
{
constexpr float tolerance = 1.0e-6f;

// Log-frequency position: 20 Hz maps to 0, and each factor e above it adds 1 / frequencySpan.
float frequencyPosition (float hertz)
{
    return std::log (hertz / 20.0f) / AnalyserPanel::frequencySpan;
}

float gainPosition (float decibels)
{
    // Maps -100 dB to 0 and +10 dB to 1.
    return (decibels + 100.0f) / 110.0f;
}

struct Vertex
{
    float position, perpendicular, direction, axis;
};

// Splits the flat array into groups of floatsPerVertex and reads the first four of each. The i + 3
// bound keeps a short tail from being read.
std::vector<Vertex> verticesOf (const Grid& grid)
{
    const auto floats = grid.makeVertices();
    std::vector<Vertex> vertices;

    for (size_t i = 0; i + 3 < floats.size(); i += Grid::floatsPerVertex)
        vertices.push_back ({floats[i], floats[i + 1], floats[i + 2], floats[i + 3]});

    return vertices;
}
} // namespace

TEST (Grid, HoldsSixVerticesPerLineVerticalLinesFirst)
{
    AnalyserPanel::Panel panel;
    const auto vertices = verticesOf (panel.grid);

    // 90 vertices at six per line are 15 lines.
    ASSERT_EQ (vertices.size(), 90u);

    // The six (perpendicular, direction) pairs of each line form two triangles around it.
    const std::pair<float, float> corners[] = {{-1, -1}, {-1, 1}, {1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    size_t i = 0;

    for (const auto& [name, hertz] : AnalyserPanel::frequencyMarkers)
        for (const auto& [perpendicular, direction] : corners)
        {
            const auto& v = vertices[i++];
            EXPECT_NEAR (v.position, frequencyPosition (hertz), 1.0e-5f) << name;
            EXPECT_EQ (v.perpendicular, perpendicular) << name;
            EXPECT_EQ (v.direction, direction) << name;
            // Axis -1 marks a vertical frequency line; the gain lines below carry +1.
            EXPECT_EQ (v.axis, -1.0f) << name;
        }

    for (const auto& [name, decibels] : AnalyserPanel::gainMarkers)
        for (int corner = 0; corner < Grid::verticesPerLine; ++corner)
        {
            const auto& v = vertices[i++];
            EXPECT_NEAR (v.position, gainPosition (decibels), tolerance) << name;
            EXPECT_EQ (v.axis, 1.0f) << name;
        }
}

TEST (Grid, FollowsTheMarkersOfItsRulers)
{
    struct Case
    {
        const char* name;
        bool xInverted, yInverted;
        const char* xAnchor;
        std::vector<float> expectedX, expectedY;
    };

    // Markers at 0.2 and 0.6 on the x ruler (0..1), at 1 and 3 on the y ruler (0..4).
    const Case cases[] = {
        {"plain", false, false, "", {0.2f, 0.6f}, {0.25f, 0.75f}},
        {"an inverted x ruler mirrors the vertical lines", true, false, "", {0.8f, 0.4f}, {0.25f, 0.75f}},
        {"an inverted y ruler does not mirror", false, true, "", {0.2f, 0.6f}, {0.25f, 0.75f}},
        {"the anchor has no line", false, false, "b", {0.2f}, {0.25f, 0.75f}},
    };

    for (const auto& c : cases)
    {
        Ruler x, y;
        x.setOrientation (Ruler::horizontal, c.xInverted);
        y.setOrientation (Ruler::vertical, c.yInverted);
        y.setRange (juce::Range<float> (0.0f, 4.0f));
        x.getMarkers (true)->setMarker ("a", juce::RelativeCoordinate (0.2));
        x.getMarkers (true)->setMarker ("b", juce::RelativeCoordinate (0.6));
        y.getMarkers (false)->setMarker ("c", juce::RelativeCoordinate (1.0));
        y.getMarkers (false)->setMarker ("d", juce::RelativeCoordinate (3.0));

        Grid grid;
        grid.setRulers (&x, &y);
        // The anchor is set after the rulers are attached, so the grid must pick up the change and
        // drop marker b at 0.6.
        x.setAnchor (c.xAnchor);

        const auto xs = grid.getPositions (true);
        const auto ys = grid.getPositions (false);
        ASSERT_EQ (xs.size(), c.expectedX.size()) << c.name;
        ASSERT_EQ (ys.size(), c.expectedY.size()) << c.name;

        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR (xs[i], c.expectedX[i], tolerance) << c.name;

        for (size_t i = 0; i < ys.size(); ++i)
            EXPECT_NEAR (ys[i], c.expectedY[i], tolerance) << c.name;
    }
}

TEST (Grid, RebuildsItsLinesWhenMarkersOrRangesChange)
{
    Ruler x, y;
    Grid grid;
    grid.setRulers (&x, &y);
    EXPECT_TRUE (grid.makeVertices().empty());

    x.getMarkers (true)->setMarker ("a", juce::RelativeCoordinate (0.5));
    EXPECT_EQ (grid.getPositions (true), std::vector<float>{0.5f});

    // Widening the range to 0..2 moves the marker at 0.5 to 0.25.
    x.setRange (juce::Range<float> (0.0f, 2.0f));
    EXPECT_EQ (grid.getPositions (true), std::vector<float>{0.25f});

    // Another list, or another ruler's range, changes nothing here.
    Ruler other;
    juce::MarkerList unrelated;
    unrelated.setMarker ("z", juce::RelativeCoordinate (0.9));
    grid.markersChanged (&unrelated);
    grid.rulerRangeChanged (&other);
    EXPECT_EQ (grid.getPositions (true), std::vector<float>{0.25f});
    EXPECT_TRUE (grid.getPositions (false).empty());

    // Rulers given up are no longer followed.
    grid.setRulers (nullptr, &y);
    x.getMarkers (true)->setMarker ("b", juce::RelativeCoordinate (1.0));
    EXPECT_EQ (grid.getPositions (true), std::vector<float>{0.25f});
}

TEST (Grid, CombinesTheRulersViewsIntoOneTransform)
{
    Ruler x, y;
    x.setOrientation (Ruler::horizontal, false);
    y.setOrientation (Ruler::vertical, true);
    Grid grid;
    grid.setRulers (&x, &y);

    x.setZoom (2.0f);
    y.setPan (0.1f);
    // Messages are pumped before the transform is read, so any update posted through the message
    // loop has arrived. Zoom 2 maps x 0.25 to 0.5; the inverted y with pan 0.1 maps 0.5 to 0.6.
    TestSupport::pumpMessages (20);

    const auto mapped = juce::Point<float> (0.25f, 0.5f).transformedBy (grid.getTransform());
    EXPECT_NEAR (mapped.x, 0.5f, tolerance);
    EXPECT_NEAR (mapped.y, 0.6f, tolerance);
}

TEST (Grid, OutlivesItsRulers)
{
    Grid grid;

    {
        auto x = std::make_unique<Ruler>();
        auto y = std::make_unique<Ruler>();
        x->getMarkers (true)->setMarker ("a", juce::RelativeCoordinate (0.5));
        grid.setRulers (x.get(), y.get());
    }

    // Deleted rulers are skipped; the lines they gave stay until others are set.
    grid.updateTransform();
    EXPECT_TRUE (grid.getTransform().isIdentity());
    EXPECT_EQ (grid.getPositions (true), std::vector<float>{0.5f});

    Ruler x, y;
    grid.setRulers (&x, &y);
    EXPECT_TRUE (grid.getPositions (true).empty());
}
