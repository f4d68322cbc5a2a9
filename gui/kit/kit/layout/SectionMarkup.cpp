/*
 * Builds sections from layout markup below a section. The markup is tokenized and classified, then
 * walked token by token: a section name adds a child to the current section, "{" descends into the
 * section created last, "}" climbs back, and an attribute name applies its expanded values to the
 * section created last. Nesting depth counts from the tree's root and is capped by
 * MarkupLimits::sectionDepth. During the walk, sized sections that gain children are only listed
 * for layout; each is laid out once afterwards, and the section the walk ends in is then set to
 * its natural bounds.
 */
#include "kit/layout/Attribute.h"
#include "kit/layout/MarkupText.h"
#include "kit/layout/Section.h"
#include "kit/layout/Values.h"

namespace kostrel::Layout
{
namespace
{
// Token kinds are bit flags, so one mask tests whether a token can belong to a value.
constexpr int valueKinds = Token::word | Token::equalsSign | Token::openBracket | Token::closeBracket | Token::expression;

/** The value tokens after an attribute name ("=" and what follows it); index is left on the
    last token taken. */
std::vector<Token> gatherValues (const std::vector<Token>& tokens, size_t& index)
{
    std::vector<Token> values;

    // Without a following "=" the attribute gets no values and index stays on its name.
    if (index + 1 >= tokens.size() || tokens[index + 1].kind != Token::equalsSign)
        return values;

    // Starts after the name and "=". Angle brackets are stepped over; the first token that is no
    // value ends the list.
    for (index += 2; index < tokens.size(); ++index)
    {
        const auto kind = tokens[index].kind;
        if (kind == Token::openAngle || kind == Token::closeAngle)
            continue;
        if ((kind & valueKinds) == 0)
            break;
        values.push_back (tokens[index]);
    }

    // Steps back so the caller's ++i lands on the stopping token: for [name, =, word,
    // sectionName], index ends at 2 and the walk resumes at 3.
    --index;
    return values;
}

/** Moves index from a "{" to its matching "}", or to the end when there is none. */
void skipNested (const std::vector<Token>& tokens, size_t& index)
{
    int open = 0;
    // Entered on the "{", so open reaches 1 at once and returns to 0 only at its match.
    for (; index < tokens.size(); ++index)
    {
        if (tokens[index].kind == Token::openBrace)
            ++open;
        else if (tokens[index].kind == Token::closeBrace && --open == 0)
            return;
    }
}

int depthBelowRoot (const Section& section)
{
    // Counts ancestors, so a root is at depth 0.
    int depth = 0;
    for (auto* s = section.getParent(); s != nullptr; s = s->getParent())
        ++depth;
    return depth;
}

std::string depthLimitMessage()
{
    return "sections nested deeper than " + std::to_string (MarkupLimits::sectionDepth) + " levels are left out";
}

/** Walks the tokens from the section given, adding sections and applying attributes; returns
    the section the walk ends in. */
Section* applyMarkupTokens (const std::vector<Token>& tokens, ConstantExpander& expander, Section* current)
{
    const auto& table = getAttributeTable();
    int currentDepth = depthBelowRoot (*current);
    Section* lastCreated = nullptr;
    int lastCreatedDepth = 0;

    for (size_t i = 0; i < tokens.size(); ++i)
    {
        const auto& token = tokens[i];

        switch (token.kind)
        {
            case Token::sectionName:
                // Each name becomes a child of the current section; only braces change the
                // nesting.
                lastCreated = current->addSection (markupToString (token.text));
                lastCreatedDepth = currentDepth + 1;
                break;

            case Token::openBrace:
                // A "{" with no section created before it is ignored.
                if (lastCreated == nullptr)
                    break;

                // The section at the limit stays, but its whole block is skipped, so nothing lands
                // deeper.
                if (lastCreatedDepth >= MarkupLimits::sectionDepth)
                {
                    reportMarkupProblem (depthLimitMessage(), token.line, true);
                    skipNested (tokens, i);
                    break;
                }

                current = lastCreated;
                currentDepth = lastCreatedDepth;
                break;

            case Token::closeBrace:
                // A "}" with no parent leaves current where it is.
                if (current->getParent() != nullptr)
                {
                    current = current->getParent();
                    --currentDepth;
                }
                break;

            case Token::attributeName:
            {
                const auto found = table.find (token.text);
                if (found == table.end())
                {
                    reportMarkupProblem ("unknown attribute '" + token.text + "'", token.line, false);
                    break;
                }

                // Values are gathered before the check below, so a rejected attribute's values are
                // consumed rather than walked as tokens.
                const auto values = gatherValues (tokens, i);

                // Markup such as "= x margin=3" names an attribute before any section.
                if (lastCreated == nullptr)
                {
                    reportMarkupProblem ("attribute '" + token.text + "' has no section to apply to", token.line, true);
                    break;
                }

                // Applies to the section created last, which after a "}" is still the inner
                // block's last section.
                found->second->apply (*lastCreated, token, expander.expand (values));
                break;
            }

            default:
                break;
        }
    }

    return current;
}
} // namespace

void Section::addMarkup (const juce::String& markup, const std::map<std::string, std::string>& constants)
{
    addMarkup (markup.toStdString(), constants);
}

void Section::addMarkup (const std::string& markup, const std::map<std::string, std::string>& constants)
{
    auto tokens = tokenize (markup);
    // Empty markup changes nothing and triggers no layout.
    if (tokens.empty())
        return;

    tokens = classify (tokens, false);
    ConstantExpander expander (constants);

    // Depths count from the tree's root, so that markup added to a deep section cannot pass the
    // limit.
    if (depthBelowRoot (*this) >= MarkupLimits::sectionDepth)
    {
        reportMarkupProblem (depthLimitMessage(), tokens.front().line, true);
        return;
    }

    std::vector<Section*> awaitingLayout;
    Section* current = nullptr;
    {
        // The setter restores the previous pointer when this block ends, so the layouts below run
        // at once instead of being listed again.
        const juce::ScopedValueSetter<std::vector<Section*>*> layOutAtTheEnd (layoutsAwaitingMarkup, &awaitingLayout);
        current = applyMarkupTokens (tokens, expander, this);
    }

    for (auto* section : awaitingLayout)
        section->layOutAgainIfSized();

    // Lays out the section the walk ended in, at its natural size and current position.
    current->setBounds (current->getNaturalBoundsAtPosition());
}
} // namespace kostrel::Layout
