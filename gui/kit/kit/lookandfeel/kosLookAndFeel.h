#pragma once

#include "kit/animation/ImageSequence.h"
#include "kit/lookandfeel/DrawHelpers.h"
#include "kit/lookandfeel/EditableComboBoxLookAndFeelMethods.h"
#include "kit/lookandfeel/RobotoTypefaceLookAndFeel.h"

#include <array>
#include <optional>

namespace kostrel
{
class Dialog;
class UnityBackgroundComponent;

/** The kit's look-and-feel: draws JUCE's standard widgets (buttons, toggle buttons, combo
    boxes and their pop-up menus, scroll bars, sliders, text editors), the kit's panels and
    the editable combo box's buttons in the kit's style, and resolves the Roboto faces.

    Most painters draw the kit's standard box shape with the DrawHelpers it owns, so pushing a
    configuration there themes every widget at once. The members the painters read (texts,
    images, flags, the slider style) are set by whoever creates it. Kit components find it by
    a dynamic_cast of their look-and-feel. Message thread only.
*/
class kosLookAndFeel : public RobotoTypefaceLookAndFeel, public EditableComboBoxLookAndFeelMethods
{
public:
    /** Turns a slider value into the text a bar slider shows. */
    class ValueToTextConverter : public juce::ReferenceCountedObject
    {
    public:
        using Ptr = juce::ReferenceCountedObjectPtr<ValueToTextConverter>;
        virtual juce::String valueToText (double value) const = 0;
    };

    /** How the bar form of a linear slider is drawn. */
    struct LinearSliderStyle
    {
        /** The text a bar slider shows when not empty: with a value-to-text converter, the
            last value text drawn (each paint replaces it); without one, as the caller set it. */
        juce::String text;
        bool fromOrigin = false; ///< the bar starts at the origin instead of the left end
        float origin = 0.0f;     ///< where the bar starts, as a proportion 0 to 1 of the track
        bool drawBar = true;
        int margin = 2; ///< pixels
        juce::Image leftIcon, rightIcon;
    };

    /** Colours of the editable list's add button and delete buttons while active; a pop-up
        owner's own colours take precedence over these. */
    enum ColourIds
    {
        activeAddButtonColourId = 0x0FEDCBA1,
        activeDeleteButtonColourId = 0x0FEDCBA2
    };

    kosLookAndFeel();
    ~kosLookAndFeel() override;

    DrawHelpers& getDrawHelpers() noexcept { return drawHelpers; }
    const DrawHelpers& getDrawHelpers() const noexcept { return drawHelpers; }

    //==============================================================================
    /** Lightened towards white: alpha kept, each of red, green and blue c becomes
        trunc(255 - (255 - c) × 5/7). */
    static juce::Colour lighten (juce::Colour colour);

    /** Darkened: alpha kept, each of red, green and blue c becomes trunc(c × 5/7). */
    static juce::Colour darken (juce::Colour colour);

    //==============================================================================
    void setToggleTexts (const juce::String& textWhileOn, const juce::String& textWhileOff);
    void setIgnoreButtonColour (bool shouldIgnore) noexcept { ignoreButtonColour = shouldIgnore; }
    void setComboBoxEdgeFlags (int connectedEdgeFlags) noexcept { comboBoxEdgeFlags = connectedEdgeFlags; }
    void setComboBoxLabelBorder (juce::BorderSize<int> border) noexcept { comboBoxLabelBorder = border; }
    void setComboBoxFont (std::optional<juce::Font> font) { comboBoxFont = std::move (font); }
    void setTextEditorHint (const juce::String& hint) { textEditorHint = hint; }
    void setLinearSliderStyle (const LinearSliderStyle& style) { linearSliderStyle = style; }
    LinearSliderStyle getLinearSliderStyle() const { return linearSliderStyle; }
    void setValueToTextConverter (ValueToTextConverter::Ptr converter) { valueToText = std::move (converter); }

    /** The images of image buttons: one for a button joined on its left edge, one for others. */
    void setImageButtonImages (const juce::Image& forLeftJoined, const juce::Image& forOthers);

    /** The icon of a dialog type (0, 1, 2 or 4; other types have none). */
    void setDialogIcon (int dialogType, const juce::Image& icon);
    juce::Image getDialogIcon (int dialogType) const;

    /** The component the open pop-up menu belongs to. It is held weakly: once it is gone the
        pop-up direction is 0. */
    void setPopupOwner (juce::Component* owner);
    juce::Component* getPopupOwner() const noexcept { return popupOwner.get(); }

    /** Where the top-most open menu (a visible desktop component named "menu") lies relative
        to the pop-up owner: 1 below it, 2 above it, 0 with no menu or no owner. */
    int getPopupDirection() const;

    //==============================================================================
    void drawPanelBackground (juce::Graphics& g, int width, int height);
    void drawPanelOutline (juce::Graphics& g, int width, int height);
    void drawPanel (juce::Graphics& g, int width, int height);
    void drawPanel (juce::Graphics& g, juce::Component& component);
    static juce::Path createPanelPath (juce::Rectangle<float> area);
    static juce::Path createRoundedPath (juce::Rectangle<float> area, float cornerSize);

    //==============================================================================
    /** Draws the icon of the dialog's type at its full size at the origin; nothing for a type
        without one. */
    void drawDialogIcon (juce::Graphics& g, Dialog& dialog);

    /** The area beside a dialog's icon, inside its margins. */
    juce::Rectangle<int> getDialogTextArea (Dialog& dialog) const;

    /** Draws the dialog's title with its icon (at half size) and returns where the title went. */
    juce::Rectangle<float> drawDialogTitle (juce::Graphics& g, Dialog& dialog, const juce::AttributedString& title);

    /** The information panel: the animated logo, the product drawing, the upper and lower text
        of its background and, when asked, the third line. */
    void drawInformationPanel (juce::Graphics& g, UnityBackgroundComponent& background, bool drawThirdText);

    /** The product's links, in order: two not used by the kit's panels, the web-site address,
        the path of the user-manual file on this computer, and the address where the manual can
        be downloaded. Missing ones are empty. */
    void setProductLinks (const juce::StringArray& links);
    juce::String getProductLink (int index) const;
    static constexpr int numProductLinks = 5;

    /** The logo the information panel animates (every paint shows its next frame). */
    void setAnimatedLogo (const ImageSequence& logo) { animatedLogo = logo; }
    void setProductDrawable (std::unique_ptr<juce::Drawable> drawable) { productDrawable = std::move (drawable); }

    //==============================================================================
    void drawFrame (juce::Graphics& g, juce::Component& component, bool highlighted, bool pressed);
    static juce::Colour getFrameColour (bool pressed, bool highlighted);
    void drawBevel (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawFramedButtonBackground (juce::Graphics& g, juce::Button& button, juce::Colour colour, bool highlighted,
                                     bool pressed);

    /** The standard shape in the button's colour (unless told to ignore it). */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour, bool highlighted,
                               bool pressed) override;
    void drawImageButtonBackground (juce::Graphics& g, juce::Button& button, bool highlighted);
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool pressed) override;
    void drawLeftJoinedShape (juce::Graphics& g, juce::Component& component, bool highlighted);
    void drawRightJoinedShape (juce::Graphics& g, juce::Component& component);

    //==============================================================================
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    /** As positionComboBoxText, and gives the label the combo-box label border. */
    void positionComboBoxTextWithBorder (juce::ComboBox& box, juce::Label& label);
    juce::Label* createComboBoxTextBox (juce::ComboBox& box) override;

    /** A text box whose editor has no context menu. */
    juce::Label* createComboBoxTextBoxWithoutPopup (juce::ComboBox& box);

    //==============================================================================
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    /** The centred form: highlight, text centred with an ellipsis, ticked items bold. */
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    /** The icon form, used by JUCE's menus: icon on the left, text left-aligned after it. */
    void drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item& item, const juce::PopupMenu::Options& options) override;
    /** The standard item height, twice as wide; JUCE's size when a menu gives no standard height. */
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawAddButton (juce::Graphics& g, juce::Component& button) override;
    void drawDeleteButton (juce::Graphics& g, juce::Component& button) override;
    void drawItemDeleteButton (juce::Graphics& g, juce::Component& button) override;

    //==============================================================================
    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    /** The standard shape, with the hint text in its top-left corner. */
    void drawTextEditorWithHint (juce::Graphics& g, int width, int height, juce::TextEditor& editor);

    /** A rotary slider takes the largest square at the top left, its text box inset into it;
        linear sliders are laid out as JUCE does. */
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** The bar form for horizontal sliders; vertical ones are JUCE's. */
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    /** The area a bar slider's content may use: its width less the margin on both sides. */
    juce::Rectangle<int> getBarSliderContentArea (juce::Slider& slider) const;

    //==============================================================================
    /** Makes a component that has a look-and-feel of its own use its parent's again. */
    static void resetLookAndFeel (juce::Component& component);

private:
    void drawEditableListButton (juce::Graphics& g, juce::Component& button, int kind);
    juce::Colour findPopupOwnerColour (int colourId) const;
    void drawBarSliderText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                            juce::Colour colour);
    void drawBarSliderIcons (juce::Graphics& g, juce::Slider& slider, juce::Colour fill, juce::Rectangle<float> bar);

    DrawHelpers drawHelpers;
    std::array<juce::Image, 4> dialogIcons;
    juce::String onText, offText;
    bool ignoreButtonColour = false;
    int comboBoxEdgeFlags = 0;
    juce::BorderSize<int> comboBoxLabelBorder;
    std::optional<juce::Font> comboBoxFont;
    juce::WeakReference<juce::Component> popupOwner;
    juce::String textEditorHint;
    LinearSliderStyle linearSliderStyle;
    ValueToTextConverter::Ptr valueToText;
    juce::Image leftJoinedButtonImage, buttonImage;
    juce::StringArray productLinks;
    ImageSequence animatedLogo;
    std::unique_ptr<juce::Drawable> productDrawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (kosLookAndFeel)
};
} // namespace kostrel
