/*
 * Shows a drawable it does not own as a visible child and refits it, centred, on each resize. It
 * also answers a layout's question about which height keeps the drawable's proportions.
 * RepaintAreaOptimizer only forwards area reduction to an optional reducer it owns.
 */
#include "kit/animation/DrawableHolder.h"

#include <cmath>

namespace kostrel
{
DrawableHolder::DrawableHolder (juce::Drawable* drawableToShow)
    : drawable (drawableToShow)
{
    if (drawable != nullptr)
        addAndMakeVisible (drawable);
}

DrawableHolder::~DrawableHolder()
{
    // The drawable is removed only while it is still this holder's child; one already moved to
    // another parent is left there.
    if (drawable != nullptr && drawable->getParentComponent() == this)
        removeChildComponent (drawable);
}

void DrawableHolder::resized()
{
    if (drawable == nullptr)
        return;

    // The drawable is scaled to fit the bounds with its proportions kept, then centred.
    drawable->setTransformToFit (getLocalBounds().toFloat(), juce::RectanglePlacement (juce::RectanglePlacement::centred));
}

float DrawableHolder::getHeightForWidth (float width) const
{
    // A layout would carry an infinite or undefined height on into its arithmetic.
    if (drawable == nullptr || drawable->getWidth() <= 0)
        return 0.0f;

    // A 200 x 100 drawable at width 50 gives 50 * 100 / 200 = 25.
    const auto height = width * (float) drawable->getHeight() / (float) drawable->getWidth();
    // An infinite or NaN width would give a non-finite height, so 0 is returned instead.
    return std::isfinite (height) ? height : 0.0f;
}

float DrawableHolder::getWidthForHeight (float) const
{
    return 0.0f;
}

//==============================================================================
RepaintAreaOptimizer::RepaintAreaOptimizer (std::unique_ptr<Reducer> reducerToOwn)
    : reducer (std::move (reducerToOwn))
{
}

RepaintAreaOptimizer::~RepaintAreaOptimizer() = default;

void RepaintAreaOptimizer::reduce (juce::RectangleList<int>& areas) const
{
    if (reducer != nullptr)
        reducer->reduce (areas);
}
} // namespace kostrel
