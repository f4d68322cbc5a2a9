#include "tova/editor/HelpView.h"

#include "tova/editor/PageLayout.h"

namespace kostrel::TOVA
{
namespace
{
// Gives the three text rows the page text colour and centred text.
void styleTextLabel (juce::Label& label)
{
    label.setColour (juce::Label::textColourId, juce::Colour (PageLayout::textColour));
    label.setJustificationType (juce::Justification::centred);
}
} // namespace

HelpView::HelpView (EditorController& controller)
    : logo (juce::Colour (PageLayout::logoBubblesColour), juce::Colour (PageLayout::logoWordMarkColour))
    , tutorialVideos (controller.getDynamicContent().getObject())
    , closeButton (PageLayout::closeButtonParameters())
{
    addAndMakeVisible (logo);
    versionLabel.setText (getVersionText(), juce::dontSendNotification);
    addAndMakeVisible (versionLabel);
    addAndMakeVisible (tutorialVideos);

    // The year is read once, when the page is built.
    noticeLabel.setText ("Copyright " + juce::String (juce::Time::getCurrentTime().getYear()), juce::dontSendNotification);
    makerLabel.setText ("kostrel", juce::dontSendNotification);
    addAndMakeVisible (noticeLabel);
    addAndMakeVisible (makerLabel);

    styleTextLabel (versionLabel);
    styleTextLabel (noticeLabel);
    styleTextLabel (makerLabel);

    // The lambda holds a reference to the controller, so the controller has to outlive this
    // button.
    closeButton.onClick = [&controller]
    { controller.showView (EditorController::focusView); };
    addAndMakeVisible (closeButton);
}

HelpView::~HelpView() = default;

void HelpView::resized()
{
    closeButton.setBounds (PageLayout::closeButtonBounds (getWidth()));

    juce::FlexBox listRow;
    listRow.items.add (juce::FlexItem (tutorialVideos).withFlex (1.0f));

    juce::FlexBox column;
    column.flexDirection = juce::FlexBox::Direction::column;
    column.items.add (PageLayout::logoItem (logo));
    column.items.add (juce::FlexItem().withHeight (15.0f));
    column.items.add (juce::FlexItem (versionLabel).withHeight (15.0f));
    column.items.add (juce::FlexItem (listRow).withFlex (1.0f));
    column.items.add (juce::FlexItem (noticeLabel).withHeight (25.0f));
    column.items.add (juce::FlexItem (makerLabel).withHeight (25.0f));
    // A page narrower or shorter than 40 pixels gets an empty area instead of a negative size.
    column.performLayout (juce::Rectangle<int> (20, 20, juce::jmax (0, getWidth() - 40), juce::jmax (0, getHeight() - 40)));
}
} // namespace kostrel::TOVA
