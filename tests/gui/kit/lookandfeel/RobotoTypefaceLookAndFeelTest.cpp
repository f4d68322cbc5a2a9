/*
 * Checks how RobotoTypefaceLookAndFeel maps fonts to its five embedded faces and passes every
 * other font to the platform. RobotoFaces makes the typeface members public, so results can be
 * compared by pointer identity. The tests cover matching by style name, the platform fallback, the
 * weight order of the loaded faces, taking effect as the default look-and-feel after fonts were
 * already cached, and sharing one instance through SharedResourcePointer.
 */
#include "support/Pixels.h"

#include "kit/lookandfeel/RobotoTypefaceLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
/** Gives the tests the five embedded faces, to compare what a font resolves to by identity. */
struct RobotoFaces : kostrel::RobotoTypefaceLookAndFeel
{
    using kostrel::RobotoTypefaceLookAndFeel::boldTypeface;
    using kostrel::RobotoTypefaceLookAndFeel::lightTypeface;
    using kostrel::RobotoTypefaceLookAndFeel::mediumTypeface;
    using kostrel::RobotoTypefaceLookAndFeel::regularTypeface;
    using kostrel::RobotoTypefaceLookAndFeel::thinTypeface;

    // Lists the faces from thin to bold; used to check that a result is none of the embedded
    // faces.
    std::vector<juce::Typeface*> all() const
    {
        return {thinTypeface.get(), lightTypeface.get(), regularTypeface.get(), mediumTypeface.get(), boldTypeface.get()};
    }
};

struct RobotoLookAndFeel : ::testing::Test
{
    RobotoFaces faces;
};

TEST_F (RobotoLookAndFeel, ChoosesTheFaceByTheWholeStyleNameInAnyCase)
{
    struct Case
    {
        juce::Font font;
        juce::Typeface* expected;
    };

    // Expected mapping: a style that is exactly one face's name, in any case, picks that face.
    // Every other style, including italics, combined styles and the empty style, gets regular.
    // Bold flags pick bold, but bold with italic gets regular. The default sans-serif name and a
    // default Font count as Roboto.
    const std::vector<Case> cases{
        {juce::Font ("Roboto", "Light", 12.0f), faces.lightTypeface.get()},
        {juce::Font ("Roboto", "LIGHT", 12.0f), faces.lightTypeface.get()},
        {juce::Font ("Roboto", "thin", 12.0f), faces.thinTypeface.get()},
        {juce::Font ("Roboto", "Medium", 12.0f), faces.mediumTypeface.get()},
        {juce::Font ("Roboto", "bold", 12.0f), faces.boldTypeface.get()},
        {juce::Font ("Roboto", "Regular", 12.0f), faces.regularTypeface.get()},
        {juce::Font ("Roboto", "Bold Italic", 12.0f), faces.regularTypeface.get()},
        {juce::Font ("Roboto", "Italic", 12.0f), faces.regularTypeface.get()},
        {juce::Font ("Roboto", "Light Italic", 12.0f), faces.regularTypeface.get()},
        {juce::Font ("Roboto", "", 12.0f), faces.regularTypeface.get()},
        {juce::Font ("Roboto", 12.0f, juce::Font::bold), faces.boldTypeface.get()},
        {juce::Font ("Roboto", 12.0f, juce::Font::bold | juce::Font::italic), faces.regularTypeface.get()},
        {juce::Font (juce::Font::getDefaultSansSerifFontName(), "Thin", 12.0f), faces.thinTypeface.get()},
        {juce::Font(), faces.regularTypeface.get()},
        {juce::Font (20.0f, juce::Font::bold), faces.boldTypeface.get()},
    };

    for (const auto& test : cases)
    {
        const auto typeface = faces.getTypefaceForFont (test.font);
        EXPECT_EQ (typeface.get(), test.expected) << test.font.getTypefaceName() << " / " << test.font.getTypefaceStyle();
    }
}

TEST_F (RobotoLookAndFeel, OtherNamesGoToThePlatformLookup)
{
    // Only the exact family name "Roboto" is embedded, so lower-case "roboto" and "Roboto Light"
    // go to the platform too. The result must match the platform's choice by name and style and be
    // none of the embedded faces.
    for (const auto& font : {juce::Font ("roboto", "Light", 12.0f), juce::Font ("Roboto Light", "Regular", 12.0f),
                             juce::Font ("DejaVu Sans", "Bold", 12.0f), juce::Font (juce::Font::getDefaultMonospacedFontName(), 12.0f, 0)})
    {
        const auto typeface = faces.getTypefaceForFont (font);
        const auto platform = juce::Font::getDefaultTypefaceForFont (font);

        ASSERT_NE (typeface, nullptr) << font.getTypefaceName();
        const auto embedded = faces.all();
        EXPECT_EQ (std::find (embedded.begin(), embedded.end(), typeface.get()), embedded.end()) << font.getTypefaceName();
        EXPECT_EQ (typeface->getName(), platform->getName()) << font.getTypefaceName();
        EXPECT_EQ (typeface->getStyle(), platform->getStyle()) << font.getTypefaceName();
    }
}

/** How much ink a capital I leaves: the faces must go from thin to bold in the order of their
    names, so no face was loaded from another face's file. */
float inkOfCapitalI (const juce::Typeface::Ptr& typeface)
{
    // The glyph is drawn in black; summing 1 minus brightness counts each fully dark pixel as 1,
    // so a heavier stroke gives a larger total.
    const auto image = tova::test::draw (60, 120, [&] (juce::Graphics& g)
                                         {
                                             g.setColour (juce::Colours::black);
                                             g.setFont (juce::Font (typeface).withHeight (100.0f));
                                             g.drawSingleLineText ("I", 20, 100); });
    float ink = 0.0f;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ink += 1.0f - tova::test::brightnessAt (image, x, y);

    return ink;
}

TEST_F (RobotoLookAndFeel, FacesGrowHeavierFromThinToBold)
{
    const std::vector<juce::Typeface::Ptr> ordered{faces.thinTypeface, faces.lightTypeface, faces.regularTypeface,
                                                   faces.mediumTypeface, faces.boldTypeface};
    float previous = 0.0f;

    for (size_t i = 0; i < ordered.size(); ++i)
    {
        ASSERT_NE (ordered[i], nullptr);
        const auto ink = inkOfCapitalI (ordered[i]);
        // Each face must leave at least 5% more ink than the one before it. The first is compared
        // with 0, so it only needs some ink.
        EXPECT_GT (ink, previous * 1.05f) << "face " << i;
        previous = ink;
    }
}

TEST (RobotoDefaultLookAndFeel, FontsResolvedBeforeItExistedAreResolvedAgain)
{
    // Resolved through the platform first, which puts the system's face into the typeface cache.
    const auto before = juce::Font ("Roboto", "Bold", 14.0f).getTypefacePtr();
    ASSERT_NE (before, nullptr);

    {
        RobotoFaces faces;
        // After this the cached platform face for "Roboto" Bold must give way, so a new Font
        // resolves to the embedded face.
        juce::LookAndFeel::setDefaultLookAndFeel (&faces);

        EXPECT_EQ (juce::Font ("Roboto", "Bold", 14.0f).getTypefacePtr().get(), faces.boldTypeface.get());
        EXPECT_EQ (juce::Font ("Roboto", "light", 9.0f).getTypefacePtr().get(), faces.lightTypeface.get());
        EXPECT_EQ (juce::Font (13.0f).getTypefacePtr().get(), faces.regularTypeface.get());

        // The default is reset before faces is destroyed at the end of the block, so it never
        // points at a destroyed object.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // Clears the faces this test put in the cache, so later tests in the same process do not meet
    // them.
    juce::Typeface::clearTypefaceCache();
}

TEST (RobotoSharedLookAndFeel, HoldersShareOneInstanceThatOutlivesAllButTheLast)
{
    juce::SharedResourcePointer<RobotoFaces> first;
    // Holds a reference to the face, so the comparison below works even if lookups create new
    // objects.
    const auto light = first->lightTypeface;

    {
        juce::SharedResourcePointer<RobotoFaces> second;
        // Both holders get one object. After second goes, first still keeps it alive, so the
        // lookup returns the same light face.
        EXPECT_EQ (&first.get(), &second.get());
    }

    EXPECT_EQ (first->getTypefaceForFont (juce::Font ("Roboto", "Light", 12.0f)).get(), light.get());
}
} // namespace
