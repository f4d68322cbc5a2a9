/*
 * Tests the text selectors used to find components. A leading run of '!' negates, '[...]' selects
 * by exact type, '{...}' selects by name, '*' and '**' are wildcards, and any other text is a
 * component ID. NamedTree builds a fixed tree and labels each component, so results can be
 * compared as lists of names. The path tests require findComponentsByPath and ComponentQuery::find
 * to return the same matches in the same order. The last test runs such a query on a Drawable
 * parsed from SVG.
 */
#include "kit/base/ComponentQuery.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::findComponentsByPath;

// Two empty subclasses give the tree exact types that type selectors can tell apart.
struct Panel : juce::Component
{
};

struct Leaf : juce::Component
{
};

/** A small named tree:
        root
        |- a   Panel  name "a", ID "idA"
        |  |- a1  Leaf  name "leaf"
        |  `- a2  Leaf  name "other"
        |     `- a21 Leaf name "leaf"
        |- b   Panel  name "b"
        |  `- b1  Panel  name "leaf"
        |     `- b11 Leaf  name "leaf"
        `- c   juce::Component, no name, no ID
*/
struct NamedTree : ::testing::Test
{
    juce::Component root;
    Panel a, b;
    Leaf a1, a2, a21, b11;
    Panel b1;
    juce::Component c;

    void SetUp() override
    {
        a.setName ("a");
        a.setComponentID ("idA");
        a1.setName ("leaf");
        a2.setName ("other");
        a21.setName ("leaf");
        b.setName ("b");
        b1.setName ("leaf");
        b11.setName ("leaf");

        // Children are added without being made visible, so the queries are shown to reach hidden
        // components as well.
        root.addChildComponent (a);
        root.addChildComponent (b);
        root.addChildComponent (c);
        a.addChildComponent (a1);
        a.addChildComponent (a2);
        a2.addChildComponent (a21);
        b.addChildComponent (b1);
        b1.addChildComponent (b11);
    }

    // Turns found components into their tree labels, keeping the order found. labels.at throws for
    // any component outside the tree.
    juce::StringArray namesOf (const juce::Array<juce::Component*>& found)
    {
        const std::map<juce::Component*, juce::String> labels{{&root, "root"}, {&a, "a"}, {&a1, "a1"}, {&a2, "a2"}, {&a21, "a21"}, {&b, "b"}, {&b1, "b1"}, {&b11, "b11"}, {&c, "c"}};
        juce::StringArray names;

        for (auto* component : found)
            names.add (labels.at (component));

        return names;
    }
};

TEST (SelectorKind, IsReadFromTheFirstCharacterAfterAnyNegation)
{
    // The kind comes from the first character after the leading '!'s. '[' gives type, '{' gives
    // name, and anything else gives id, including nothing at all or '*'. A bracket later in the
    // text does not count, so "x[y]" is an ID.
    const std::vector<std::pair<const char*, int>> cases{
        {"[Panel]", kostrel::SelectorKind::type},
        {"{a}", kostrel::SelectorKind::name},
        {"idA", kostrel::SelectorKind::id},
        {"", kostrel::SelectorKind::id},
        {"!{a}", kostrel::SelectorKind::name},
        {"!!![x]", kostrel::SelectorKind::type},
        {"!", kostrel::SelectorKind::id},
        {"!*", kostrel::SelectorKind::id},
        {"x[y]", kostrel::SelectorKind::id},
    };

    for (const auto& [selector, kind] : cases)
        EXPECT_EQ (kostrel::getSelectorKind (selector), kind) << selector;
}

TEST_F (NamedTree, ComponentSelectorTextFollowsTheKind)
{
    const auto panelType = kostrel::makeTypeSelector<Panel>();
    const auto plainType = kostrel::makeTypeSelector<juce::Component>();

    struct Case
    {
        juce::Component* component;
        int kind;
        juce::String expected;
    };

    // The automatic kind picks the ID if there is one, otherwise the name in braces, otherwise the
    // type selector. a has the ID idA, b has only a name, and c has neither. Kinds outside the
    // known values, such as 7 or -1, produce the type selector.
    const std::vector<Case> cases{
        {&a, kostrel::SelectorKind::type, panelType},
        {&a, kostrel::SelectorKind::name, "{a}"},
        {&a, kostrel::SelectorKind::id, "idA"},
        {&a, kostrel::SelectorKind::automatic, "idA"},
        {&b, kostrel::SelectorKind::automatic, "{b}"},
        {&c, kostrel::SelectorKind::automatic, plainType},
        {&c, kostrel::SelectorKind::name, "{}"},
        {&a, 7, panelType},
        {&a, -1, panelType},
    };

    for (const auto& test : cases)
        EXPECT_EQ (kostrel::getComponentSelector (test.component, test.kind), test.expected) << test.kind;

    // Type selectors carry the exact class, so Panel and its base juce::Component give different
    // text.
    EXPECT_NE (panelType, plainType);
    // A null component gives an empty selector rather than a failure.
    EXPECT_EQ (kostrel::getComponentSelector (nullptr, kostrel::SelectorKind::name), juce::String());
}

TEST_F (NamedTree, SingleSelectorsMatchExactlyAndCaseSensitively)
{
    struct Case
    {
        juce::String selector;
        juce::Component* component;
        bool matches;
    };

    // Matching is exact and case-sensitive. '*' and '**' match any component, and the empty
    // selector matches none. An even number of '!' cancels out. "{}" matches only an empty name. A
    // type selector matches only the exact dynamic type.
    const std::vector<Case> cases{
        {"", &a, false},
        {"*", &a, true},
        {"**", &c, true},
        {"{a}", &a, true},
        {"{A}", &a, false},
        {"idA", &a, true},
        {"ida", &a, false},
        {"a", &a, false}, // plain text is an ID, not a name
        {"!{a}", &a, false},
        {"!{x}", &a, true},
        {"!!{x}", &a, true},
        {"!!{a}", &a, false},
        {"!*", &a, true}, // not a wildcard: an ID other than "*"
        {"{}", &c, true},
        {"{}", &a, false},
        {kostrel::makeTypeSelector<Panel>(), &a, true},
        {kostrel::makeTypeSelector<Panel>(), &a1, false},
        {kostrel::makeTypeSelector<juce::Component>(), &a, false}, // base classes never match
        {kostrel::makeTypeSelector<juce::Component>(), &c, true},
        {"!" + kostrel::makeTypeSelector<Leaf>(), &a, true},
        {"!" + kostrel::makeTypeSelector<Leaf>(), &a1, false},
    };

    for (const auto& test : cases)
        EXPECT_EQ (kostrel::componentMatchesSelector (test.selector, test.component), test.matches)
            << "selector " << test.selector << " on " << test.component->getName();

    // A null component never matches, not even the '*' wildcard.
    EXPECT_FALSE (kostrel::componentMatchesSelector ("*", nullptr));
}

TEST_F (NamedTree, IdSelectorOfAStarIsNotAWildcard)
{
    // With b's ID set to "*", the selector "!*" is a negated ID test, so it rejects b and still
    // accepts a.
    b.setComponentID ("*");
    EXPECT_FALSE (kostrel::componentMatchesSelector ("!*", &b));
    EXPECT_TRUE (kostrel::componentMatchesSelector ("!*", &a));
}

TEST_F (NamedTree, PathsWalkInTheDocumentedOrder)
{
    const auto leaf = juce::String ("{leaf}");
    const auto leafType = kostrel::makeTypeSelector<Leaf>();

    struct Case
    {
        juce::StringArray path;
        juce::StringArray expected;
    };

    // A lone '**' as the last step yields every descendant. Placed before another step, '**'
    // searches at any depth for that step's matches and stops descending at each one. For example,
    // a2 is a Leaf, so its child a21 is never reached by the type step. Other steps move down one
    // level at a time.
    const std::vector<Case> cases{
        {{}, {"root"}},
        {{"*"}, {"a", "b", "c"}},
        // Children first, then, child by child, that child's descendants in the same manner.
        {{"**"}, {"a", "b", "c", "a1", "a2", "a21", "b1", "b11"}},
        {{"**", "*"}, {"a", "b", "c"}},
        {{"**", "**"}, {"a", "b", "c"}},
        {{"{a}", "*"}, {"a1", "a2"}},
        {{"idA", "{other}", "*"}, {"a21"}},
        // The descent stops at a match: b11 lies inside the match b1 and is not returned.
        {{"**", leaf}, {"a1", "a21", "b1"}},
        {{"**", leaf, "*"}, {"b11"}},
        {{"**", leafType}, {"a1", "a2", "b11"}},
        {{"{b}", "**", leafType}, {"b11"}},
        {{"**", "!" + leafType}, {"a", "b", "c"}},
        {{"{nothing}", "**"}, {}},
        {{"*", "{nothing}"}, {}},
        {{""}, {}},
    };

    for (const auto& test : cases)
    {
        // Both entry points must give the same components in the same order for every path.
        EXPECT_EQ (namesOf (findComponentsByPath (test.path, &root)), test.expected)
            << test.path.joinIntoString (" ");
        EXPECT_EQ (namesOf (kostrel::ComponentQuery (test.path).find (&root)), test.expected)
            << test.path.joinIntoString (" ");
    }
}

TEST_F (NamedTree, NoStartGivesNothing)
{
    // A null start gives nothing, even for the empty path, which given a real start returns that
    // start.
    EXPECT_TRUE (findComponentsByPath ({}, nullptr).isEmpty());
    EXPECT_TRUE (findComponentsByPath ({"**"}, nullptr).isEmpty());
}

TEST (TypeSelector, CanBeWrittenByHand)
{
    juce::DrawablePath path;
    juce::Component parent;
    parent.addChildComponent (path);

    // The type text is the qualified class name in square brackets, so a selector written by hand
    // finds the same component.
    EXPECT_EQ (kostrel::makeTypeSelector<juce::DrawablePath>(), "[juce::DrawablePath]");
    EXPECT_EQ (findComponentsByPath ({"[juce::DrawablePath]"}, &parent), juce::Array<juce::Component*>{&path});
}

TEST (ComponentQueryOnSvg, FindsEveryPathShapeAtAnyDepthAndNoGroup)
{
    // Shapes sit at three depths: directly under the root, inside g1, and inside g2 within g1.
    const auto svg = juce::parseXML (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <path id="p1" d="M0,0 L10,0 L10,10 Z"/>
        <g id="g1">
            <rect id="r1" x="1" y="1" width="5" height="5"/>
            <g id="g2"><circle id="c1" cx="20" cy="20" r="5"/></g>
            <path id="p2" d="M0,0 L20,0 L20,20 Z"/>
        </g>
        <path id="p3" d="M0,0 L30,0 L30,30 Z"/>
    </svg>)svg");
    ASSERT_NE (svg, nullptr);
    auto drawable = juce::Drawable::createFromSVG (*svg);
    ASSERT_NE (drawable, nullptr);

    // The rect and circle are found too, because the SVG parser turns them into DrawablePath
    // objects. The groups are not DrawablePath, so they do not match and are searched into.
    const auto found = findComponentsByPath ({kostrel::anyDepthSelector, kostrel::makeTypeSelector<juce::DrawablePath>()},
                                             drawable.get());

    juce::StringArray ids;
    for (auto* component : found)
        ids.add (component->getComponentID());

    // The root's own paths first, then what the group holds, level by level.
    EXPECT_EQ (ids, juce::StringArray ({"p1", "p3", "r1", "p2", "c1"}));
}
} // namespace
