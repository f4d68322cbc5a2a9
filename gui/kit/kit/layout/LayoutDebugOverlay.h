#pragma once

#include "kit/layout/Section.h"

namespace kostrel::Layout
{
/** Draws the rectangles of a section tree over a target component, each section in a colour of
    its own, and the path, bounds and limits of the section under the mouse. It draws only while
    its toggle button is on, follows the target's size on a timer and lets mouse clicks through.
    The overlay holds the root section and the target weakly: a deleted tree is simply no longer
    drawn, a deleted target stops the timer. Message thread only. */
class LayoutDebugOverlay : public juce::Component, private juce::Timer
{
public:
    LayoutDebugOverlay (Section* rootSection, juce::Component* targetComponent);
    ~LayoutDebugOverlay() override;

    void setRoot (Section* rootSection) { root = rootSection; }

    /** The toggle that switches the drawing on; put it wherever the user can reach it. */
    juce::Button& getEnableButton() { return enableButton; }

    void paint (juce::Graphics& g) override;

    /** The hover text of a section: its path, then its position with its natural size and its
        minimum and maximum sizes ("~" for no maximum). */
    static juce::StringArray describeSection (Section& section);

protected:
    /** Where the mouse is, in screen coordinates. */
    virtual juce::Point<int> getMouseScreenPosition() const;

private:
    void timerCallback() override;

    juce::Array<Section*> listSections() const;
    void giveColoursToNewSections (const juce::Array<Section*>& sections);
    void drawTextBox (juce::Graphics& g, const juce::StringArray& lines, juce::Point<int> mouse);

    juce::WeakReference<Section> root;
    juce::WeakReference<juce::Component> target;
    juce::ToggleButton enableButton{"Layout overlay"};
    juce::HashMap<Section*, juce::Colour> colours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayoutDebugOverlay)
};
} // namespace kostrel::Layout
