/*
 * Builds the preferences page: the logo, the version, one toggle for muting the inverted output,
 * and a close button back to the focus view. The toggle takes its first state from the controller
 * and writes every click back to it. resized nests three column boxes. The outer one stacks the
 * logo, the version and a flexible area, and inside that area the toggle sits in a 150-pixel-wide
 * centred column below two spacers.
 */
#include "tova/editor/PreferencesView.h"

#include "tova/editor/PageLayout.h"

namespace kostrel::TOVA
{
PreferencesView::PreferencesView (EditorController& controllerToUse)
    : controller (&controllerToUse)
    , logo (juce::Colour (PageLayout::logoBubblesColour), juce::Colour (PageLayout::logoWordMarkColour))
    , closeButton (PageLayout::closeButtonParameters())
{
    addAndMakeVisible (logo);

    versionLabel.setText (getVersionText(), juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (PageLayout::textColour));
    versionLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (versionLabel);

    muteButton.setButtonText ("Mute inverted output");
    // Because clicking flips the toggle before onClick runs, the handler stores the new state.
    muteButton.setClickingTogglesState (true);
    // The toggle's state is read from the controller once, when the page is built.
    muteButton.setToggleState (controller->getMuteInvertedOutput(), juce::dontSendNotification);
    muteButton.onClick = [this]
    { controller->setMuteInvertedOutput (muteButton.getToggleState()); };
    addAndMakeVisible (muteButton);

    closeButton.onClick = [this]
    { controller->showView (EditorController::focusView); };
    addAndMakeVisible (closeButton);
}

PreferencesView::~PreferencesView() = default;

void PreferencesView::resized()
{
    closeButton.setBounds (PageLayout::closeButtonBounds (getWidth()));

    juce::FlexBox boxA;
    boxA.flexDirection = juce::FlexBox::Direction::column;
    boxA.items.add (juce::FlexItem (muteButton).withHeight (30.0f));

    juce::FlexBox boxB;
    boxB.flexDirection = juce::FlexBox::Direction::column;
    boxB.items.add (juce::FlexItem().withFlex (1.0f));
    // The two spacers push the toggle column down. The second is capped at 30 pixels, so on a tall
    // page the first spacer and the toggle column share the extra height.
    boxB.items.add (juce::FlexItem().withFlex (1.0f).withMaxHeight (30.0f));
    boxB.items.add (juce::FlexItem (boxA).withFlex (1.0f).withWidth (150.0f).withAlignSelf (juce::FlexItem::AlignSelf::center));

    juce::FlexBox boxC;
    boxC.flexDirection = juce::FlexBox::Direction::column;
    boxC.items.add (PageLayout::logoItem (logo));
    boxC.items.add (juce::FlexItem().withHeight (15.0f));
    boxC.items.add (juce::FlexItem (versionLabel).withHeight (15.0f));
    // A 10-pixel margin on every side separates this area from the version row and the page edges.
    boxC.items.add (juce::FlexItem (boxB).withFlex (1.0f).withMargin (10.0f));
    boxC.performLayout (juce::Rectangle<int> (20, 20, juce::jmax (0, getWidth() - 40), juce::jmax (0, getHeight() - 40)));
}
} // namespace kostrel::TOVA
