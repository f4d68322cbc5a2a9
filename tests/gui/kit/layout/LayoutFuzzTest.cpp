/*
 * Fuzzes the layout markup parser and the section tree it builds: generated text goes in, and the
 * tests check that no exception escapes and that the tree stays consistent. Each iteration seeds
 * juce::Random with its own index, so any failure can be replayed. It then picks one of three
 * generators and one of the constant sets, and builds, lays out, rearranges and re-checks a tree.
 * The second test feeds fixed hostile markup, plus seven mutations of each text, over the hostile
 * constants with no arranger set, and checks only parent links and depth.
 */
#include "kit/layout/Section.h"
#include "kit/layout/Token.h"

#include "HostileMarkup.h"
#include "ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace
{
using namespace kostrel::Layout;
using tova::test::parenthesised;
using tova::test::repeated;

/** Markup of the kind the kit writes, the material that the mutations start from. */
const std::vector<std::string> seeds{
    "Main arrange=horizontal { Label, DeleteButton size=[16 16] justification=centred visibility=collapsed }",
    "Items margin=[3 1 2 1], Actions height=buttonHeight arrange=horizontal { Add, Delete }",
    "Header height=<buttonHeight * 2> padding=4 { Title relativeWidth=0.5, Close size=pair }, Body childSpacerSize=[2 8] childSpacerPlacement=all { A, B minHeight=10, C maxRelativeHeight=0.25 }",
    "Row arrange=horizontal childSpacerSize=5 { Left minWidth=40 justification=topLeft, Middle relativeSize=[0.3 1], Right maxSize=[100 50] visibility=hidden }",
    "Outer margin=[1 2 3 4] { Inner padding=[5 6] { Deep { Deeper minSize=[3 4] } } }, Tail width=<1000*1000>",
};

/** Constants that once overflowed the stack or doubled at every level: c0 stands for 2^40 ones in
    an expression, l0 for a list of 2^40 ones, d0 names 40 constants in a row, deep and long are
    expressions past the parser's bounds. */
std::map<std::string, std::string> hostileConstants()
{
    // deep is built by parenthesised ("1", 100000) and long by appending repeated ("+1", 50000) to
    // "1", so both are single expressions far longer than ordinary markup.
    std::map<std::string, std::string> constants{{"deep", parenthesised ("1", 100000)}, {"long", "1" + repeated ("+1", 50000)}};

    // Each level refers to the next, so expanding from level 0 doubles 40 times. For example, c39
    // is "c40+c40", which is two ones, and c38 is "c39+c39", which is four. The l chain nests
    // lists the same way, while the d chain only renames without growing.
    for (int i = 0; i < 40; ++i)
    {
        const auto next = std::to_string (i + 1);
        constants["c" + std::to_string (i)] = "c" + next + "+c" + next;
        constants["l" + std::to_string (i)] = "[l" + next + " l" + next + "]";
        constants["d" + std::to_string (i)] = "d" + next;
    }

    // Ends all three chains at level 40 with a plain "1", so every chain is finite and every name
    // it reaches is defined.
    constants["c40"] = constants["l40"] = constants["d40"] = "1";
    return constants;
}

// The sets are none, ordinary values, cyclic references and the hostile chains; each iteration
// picks one at random, whatever the markup mentions.
const std::vector<std::map<std::string, std::string>> constantSets{
    {},
    {{"buttonHeight", "21"}, {"pair", "[10 20]"}, {"twice", "<buttonHeight*2>"}},
    // Cyclic ones, directly, through others, inside lists and inside expressions.
    {{"buttonHeight", "buttonHeight"}, {"pair", "[1 other]"}, {"other", "[pair 2]"}, {"x", "<x+1>"}, {"twice", "<pair>"}},
    hostileConstants(),
};

/** Pieces of markup, good and bad, for token soups and insertions. */
const std::vector<std::string> vocabulary{
    "A",
    "B",
    "Section",
    "Deep",
    ",",
    "=",
    "[",
    "]",
    "{",
    "}",
    "<",
    ">",
    " ",
    "\n",
    "\r\n",
    "\t",
    "margin",
    "padding",
    "size",
    "minSize",
    "maxSize",
    "relativeSize",
    "minRelativeSize",
    "maxRelativeSize",
    "height",
    "minHeight",
    "maxHeight",
    "width",
    "minWidth",
    "maxWidth",
    "relativeHeight",
    "minRelativeWidth",
    "justification",
    "arrange",
    "childSpacerSize",
    "childSpacerPlacement",
    "visibility",
    "colour",
    "horizontal",
    "vertical",
    "centred",
    "bottomRight",
    "collapsed",
    "hidden",
    "all",
    "inBetween",
    "before",
    "0",
    "1",
    "-5",
    "12px",
    "0.50",
    "99999999999",
    "-99999999999",
    "1e99",
    "nan",
    "2147483647",
    "1.5",
    "-0.5",
    "999999",
    "<1/0>",
    "<1000*1000>",
    "<a b>",
    "<buttonHeight>",
    "<pair>",
    "<x>",
    "<(((1)))>",
    "<1 +* 2>",
    "<sin(1)>",
    "buttonHeight",
    "pair",
    "other",
    "x",
    "twice",
    "<c0>",
    "<c20 / 1000>",
    "l0",
    "l35",
    "d0",
    "<d0>",
    "<deep>",
    "<long>",
    "<" + parenthesised ("1", 40) + ">",
    "<" + repeated ("1+", 127) + "1>",
    "<" + repeated ("-", 250) + "1>",
    "<" + repeated ("a.", 120) + "b>",
    std::string (1, '\0'),
    "\xff\xfe",
    "\xc3\x28",
    "#",
    "/",
    "..",
    "*",
};

// Concatenates random vocabulary pieces, with a space after about one in three, until the text
// reaches at least length; the last piece can overshoot it.
std::string tokenSoup (juce::Random& random, size_t length)
{
    std::string text;
    while (text.size() < length)
    {
        text += vocabulary[(size_t) random.nextInt ((int) vocabulary.size())];
        if (random.nextInt (3) == 0)
            text += ' ';
    }
    return text;
}

// Pads the text with ", " and random seeds up to targetLength, then makes 1 to 24 random edits: a
// bit flip, a vocabulary insertion, an erase of up to 15 characters, a raw byte or an inserted
// seed. With a targetLength of 0 no padding is added.
std::string mutate (juce::Random& random, std::string text, size_t targetLength)
{
    while (text.size() < targetLength)
        text += ", " + seeds[(size_t) random.nextInt ((int) seeds.size())];

    const int edits = 1 + random.nextInt (24);
    // Stops once the text is empty, because picking a position with nextInt needs a range of at
    // least one.
    for (int e = 0; e < edits && !text.empty(); ++e)
    {
        const auto at = (size_t) random.nextInt ((int) text.size());
        switch (random.nextInt (5))
        {
            case 0:
                text[at] = (char) (text[at] ^ (1 << random.nextInt (8)));
                break;
            case 1:
                text.insert (at, vocabulary[(size_t) random.nextInt ((int) vocabulary.size())]);
                break;
            case 2:
                // std::string::erase clamps a count that runs past the end, so erasing near the
                // tail only shortens the text.
                text.erase (at, (size_t) random.nextInt (16));
                break;
            case 3:
                text.insert (at, 1, (char) random.nextInt (256));
                break;
            default:
                text.insert (at, seeds[(size_t) random.nextInt ((int) seeds.size())]);
                break;
        }
    }

    if (random.nextInt (8) == 0)
        text.resize ((size_t) random.nextInt ((int) text.size() + 1));

    return text;
}

/** Sections inside sections, as deep as a kilobyte of markup allows, with attributes and an
    unbalanced end now and then. */
std::string nesting (juce::Random& random, size_t length)
{
    std::string text;
    int open = 0;

    while (text.size() < length)
    {
        // The name records the open count when it is written. A closing step still writes a name
        // first: "S2 }, " adds a leaf S2 inside S1, then closes S1's children.
        text += "S" + std::to_string (open);
        if (random.nextInt (6) == 0)
            text += " " + vocabulary[(size_t) random.nextInt ((int) vocabulary.size())] + "=" + vocabulary[(size_t) random.nextInt ((int) vocabulary.size())];

        if (random.nextInt (12) == 0 && open > 0)
        {
            text += " }, ";
            --open;
        }
        else
        {
            text += " { ";
            ++open;
        }
    }

    // Closes the remaining levels, but each brace has a one-in-ten chance of stopping early, which
    // leaves the markup unbalanced.
    while (open-- > 0 && random.nextInt (10) != 0)
        text += "}";

    return text;
}

/** Every section sits in one children list, with a parent link back to that list's owner. */
void checkTree (Section& section, std::set<Section*>& seen, int& count)
{
    // An ASSERT in a void helper returns only from this helper, so the test checks HasFailure
    // itself afterwards.
    ASSERT_TRUE (seen.insert (&section).second) << "a section in two children lists";
    ++count;

    // The one-element list just binds limits to the section's declared and current limits so the
    // four checks read alike.
    for (const auto* limits : {&section.getLimits()})
    {
        EXPECT_LE (limits->currentWidth.minimum, limits->currentWidth.maximum);
        EXPECT_LE (limits->currentHeight.minimum, limits->currentHeight.maximum);
        EXPECT_LE (limits->declaredWidth.minimum, limits->declaredWidth.maximum);
        EXPECT_LE (limits->declaredHeight.minimum, limits->declaredHeight.maximum);
    }

    const auto needed = section.getSizeLimits();
    EXPECT_LE (needed.currentWidth.minimum, needed.currentWidth.maximum);
    EXPECT_LE (needed.currentHeight.minimum, needed.currentHeight.maximum);

    for (auto* child : section.getChildren())
    {
        ASSERT_EQ (child->getParent(), &section);
        checkTree (*child, seen, count);
    }
}

// Walks breadth first by appending to the list being read. The index loop stays valid while
// push_back reallocates, where iterators would not.
std::vector<Section*> allSections (Section& root)
{
    std::vector<Section*> list{&root};
    for (size_t i = 0; i < list.size(); ++i)
        for (auto* child : list[i]->getChildren())
            list.push_back (child);
    return list;
}

// A leaf counts as depth 1, and each level above it adds one; the recursion goes as deep as the
// tree.
int depthOf (Section& section)
{
    int depth = 0;
    for (auto* child : section.getChildren())
        depth = std::max (depth, depthOf (*child));
    return depth + 1;
}

// Bytes outside printable ASCII become two-digit hex escapes, so '\n' (10) becomes "\x0a", keeping
// NULs and raw bytes readable in the trace.
std::string printable (const std::string& text)
{
    std::string out;
    for (const unsigned char c : text)
        out += (c >= 32 && c < 127) ? std::string (1, (char) c) : "\\x" + juce::String::toHexString ((int) c).paddedLeft ('0', 2).toStdString();
    return out;
}

// atoi gives 0 for text that is not a number, and max then raises any such result to at least one
// iteration.
int iterations()
{
    if (const char* value = std::getenv ("TOVA_LAYOUT_FUZZ_ITERATIONS"))
        return std::max (1, std::atoi (value));
    return 600;
}

TEST (LayoutFuzz, BadMarkupNeverBreaksTheTree)
{
    tova::test::ReportCapture quiet;
    long sectionsChecked = 0, deepest = 0;

    for (int iteration = 0; iteration < iterations(); ++iteration)
    {
        // Seeding with the iteration number makes each case reproducible from the iteration shown
        // in the trace.
        juce::Random random (iteration);
        // Target lengths run from 256 to 1279 characters.
        const auto length = (size_t) (256 + random.nextInt (1024));
        const int kind = random.nextInt (3);
        const auto text = kind == 0 ? tokenSoup (random, length) : kind == 1 ? mutate (random, seeds[(size_t) random.nextInt ((int) seeds.size())], length)
                                                                             : nesting (random, length);
        const auto& constants = constantSets[(size_t) random.nextInt ((int) constantSets.size())];
        SCOPED_TRACE ("iteration " + std::to_string (iteration) + ": " + printable (text));

        Section root ("fuzz");
        // Each call runs under ASSERT_NO_THROW, so any exception escaping parse or layout fails
        // this iteration.
        ASSERT_NO_THROW (root.addMarkup (text, constants));
        ASSERT_NO_THROW (root.setBounds ({0, 0, 320, 240}));

        std::set<Section*> seen;
        int count = 0;
        checkTree (root, seen, count);
        sectionsChecked += count;
        deepest = std::max<long> (deepest, depthOf (root));

        // Rearrange the tree as a user of it would: move a subtree, remove one, look paths up.
        auto sections = allSections (root);
        // from and to may be the same section, from may be the root, or to may lie below from.
        // checkTree afterwards expects a consistent tree in each of these cases.
        auto* from = sections[(size_t) random.nextInt ((int) sections.size())];
        auto* to = sections[(size_t) random.nextInt ((int) sections.size())];
        to->addSection (from);
        root.findSection (printable (text).substr (0, 40));
        root.findSection ("*/" + from->getName());
        (void) from->getPath();

        sections = allSections (root);
        // The root has no parent, so when it is picked nothing is removed.
        if (auto* victim = sections[(size_t) random.nextInt ((int) sections.size())]; victim->getParent() != nullptr)
            victim->getParent()->removeSection (victim);

        // Lays out again at a random size from 200x100 up to 399x299 after the tree has changed.
        root.setBounds ({0, 0, 200 + random.nextInt (200), 100 + random.nextInt (200)});
        (void) root.getNaturalBounds();

        seen.clear();
        count = 0;
        checkTree (root, seen, count);

        // Stops at the first failing iteration so that one bad tree does not flood the output with
        // follow-on failures.
        if (HasFailure())
            return;
    }

    std::cout << "sections checked: " << sectionsChecked << ", deepest tree: " << deepest << "\n";
}

/** Markup that once crashed the process or ran for minutes, over the hostile constants. */
std::vector<std::string> hostileMarkup()
{
    // The texts are an expression nested 100000 deep, a sum of 50001 terms, 100000 nested
    // sections, and attributes that expand the hostile constants.
    return {
        "S height=<" + parenthesised ("1", 100000) + ">",
        "S height=<1" + repeated ("+1", 50000) + ">",
        repeated ("A{", 100000) + "A" + std::string (100000, '}'),
        "S height=<c0> width=<d0> size=l0 margin=[l0 l1] padding=d0, T height=<deep> width=<long> { U minSize=[c0 l35] }",
    };
}

TEST (LayoutFuzz, HostileMarkupIsRefusedWithoutHarm)
{
    tova::test::ReportCapture quiet;
    const auto constants = hostileConstants();
    const auto texts = hostileMarkup();

    for (size_t t = 0; t < texts.size(); ++t)
    {
        for (int variant = 0; variant < 8; ++variant)
        {
            // Seeding by variant applies the same seven mutations to every text; variant 0 keeps
            // the text unchanged.
            juce::Random random (variant);
            const auto text = variant == 0 ? texts[t] : mutate (random, texts[t], 0);
            SCOPED_TRACE ("hostile markup " + std::to_string (t) + ", variant " + std::to_string (variant));

            Section root ("hostile");
            // Without an arranger the root does not lay out a tree thousands of levels deep, which
            // would take minutes; building, checking and deleting it is what is tested here.
            root.setArranger (nullptr);
            ASSERT_NO_THROW (root.addMarkup (text, constants));

            int deepest = 0;
            // Walks the tree with an explicit stack instead of recursing, so checking a tree
            // deeper than the limit would not itself recurse that deep. The root is at depth 0.
            std::vector<std::pair<Section*, int>> pending{{&root, 0}};
            while (!pending.empty())
            {
                const auto [section, depth] = pending.back();
                pending.pop_back();
                deepest = std::max (deepest, depth);

                for (auto* child : section->getChildren())
                {
                    ASSERT_EQ (child->getParent(), section);
                    pending.emplace_back (child, depth + 1);
                }
            }

            EXPECT_LE (deepest, MarkupLimits::sectionDepth);
            // Empties the capture between variants so that reports do not pile up over the 32
            // runs.
            quiet.clear();
        }
    }
}
} // namespace
