/*
 * Turns one palette and up to two typefaces into a JUCE look, and shows popup menus in the look of
 * their owner. The constructor copies the palette into the colour table once, so a later change to
 * the palette has no effect, while fonts are answered on request through the overrides.
 * showMenuInLookOf needs no object of this class: it returns at once and delivers the result
 * through a callback.
 */
#include "widgets/TirsalLookAndFeel.h"

TirsalLookAndFeel::TirsalLookAndFeel (juce::Typeface::Ptr typeface, juce::Typeface::Ptr boldTypeface,
                                      const Palette& p)
    : typeface_ (std::move (typeface)), boldTypeface_ (std::move (boldTypeface))
{
    using L = juce::LookAndFeel_V4;
    // The scheme must come before the table below, because setting it rewrites the colours of
    // JUCE's own controls. Its nine colours go by position: the third, p.field, is the menu
    // background until the table replaces it with p.panel.
    setColourScheme (L::ColourScheme (p.panel, p.panel.darker (0.2f), p.field, p.panel.brighter (0.1f),
                                      p.text, p.accent, p.fieldText, p.highlight, p.text));

    // Ids not listed here keep what the scheme gave them. Text on p.field or p.highlight uses
    // p.fieldText, so these three must stay readable together.
    const std::pair<int, juce::Colour> colours[] = {
        { juce::PopupMenu::backgroundColourId, p.panel },
        { juce::PopupMenu::textColourId, p.text },
        { juce::PopupMenu::highlightedBackgroundColourId, p.highlight },
        { juce::PopupMenu::highlightedTextColourId, p.fieldText },
        { juce::PopupMenu::headerTextColourId, p.accent },
        { juce::TextEditor::backgroundColourId, p.field },
        { juce::TextEditor::textColourId, p.fieldText },
        { juce::TextEditor::highlightColourId, p.highlight.withAlpha (0.6f) },
        { juce::TextEditor::outlineColourId, p.panel.darker (0.4f) },
        { juce::TextEditor::focusedOutlineColourId, p.accent },
        { juce::CaretComponent::caretColourId, p.fieldText },
        { juce::ListBox::backgroundColourId, p.field },
        { juce::ListBox::textColourId, p.fieldText },
        { juce::ListBox::outlineColourId, p.panel.darker (0.4f) },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, p.highlight },
        { juce::DirectoryContentsDisplayComponent::textColourId, p.fieldText },
        { juce::DirectoryContentsDisplayComponent::highlightedTextColourId, p.fieldText },
        { juce::FileBrowserComponent::currentPathBoxBackgroundColourId, p.field },
        { juce::FileBrowserComponent::currentPathBoxTextColourId, p.fieldText },
        { juce::FileBrowserComponent::currentPathBoxArrowColourId, p.accent },
        { juce::FileBrowserComponent::filenameBoxBackgroundColourId, p.field },
        { juce::FileBrowserComponent::filenameBoxTextColourId, p.fieldText },
        { juce::ComboBox::backgroundColourId, p.field },
        { juce::ComboBox::textColourId, p.fieldText },
        { juce::ComboBox::arrowColourId, p.accent },
        { juce::ComboBox::outlineColourId, p.panel.darker (0.4f) },
        { juce::TextButton::buttonColourId, p.panel.brighter (0.15f) },
        { juce::TextButton::textColourOffId, p.text },
        { juce::ScrollBar::thumbColourId, p.accent.withAlpha (0.7f) },
    };

    for (auto [id, colour] : colours)
        setColour (id, colour);
}

TirsalLookAndFeel::~TirsalLookAndFeel() = default;

juce::Typeface::Ptr TirsalLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Either typeface may be null. A bold font without a bold typeface gets the regular one, and
    // if that is null too, JUCE chooses. The family name the font asks for counts only in that
    // last case.
    const auto& chosen = font.isBold() && boldTypeface_ != nullptr ? boldTypeface_ : typeface_;
    return chosen != nullptr ? chosen : juce::LookAndFeel_V4::getTypefaceForFont (font);
}

juce::Font TirsalLookAndFeel::getPopupMenuFont()
{
    return juce::Font (14.0f);
}

juce::Font TirsalLookAndFeel::getLabelFont (juce::Label& label)
{
    // The font set on the label itself is used, so sizes chosen with setFont hold.
    return label.getFont();
}

TirsalLookAndFeel::Palette TirsalLookAndFeel::standardPalette()
{
    // The colours are matched by position and share one type, so a changed order would compile and
    // swap them. The third and sixth are the same colour.
    return { juce::Colour (0xff2b2e33), juce::Colour (0xffe8e4da), juce::Colour (0xffe0a040),
             juce::Colour (0xfff3eedf), juce::Colour (0xff1c1c1c), juce::Colour (0xffe0a040) };
}

void showMenuInLookOf (juce::PopupMenu menu, juce::Component& owner, std::function<void (int)> onResult)
{
    // The menu is a by-value parameter, so this sets the look on the function's own object.
    menu.setLookAndFeel (&owner.getLookAndFeel());
    // withMousePosition comes last because withTargetComponent also sets the target area, to the
    // owner's bounds; reversed, the menu would open at the owner instead of the mouse. Closing the
    // menu without a choice calls onResult with 0.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&owner).withMousePosition(),
                        [safe = juce::Component::SafePointer<juce::Component> (&owner), onResult = std::move (onResult)] (int result)
                        {
                            // The owner may be deleted while the menu is open; the result is then
                            // dropped.
                            if (safe == nullptr)
                                return;

                            // The menu's window has gone. The window below paints where it
                            // stood before the chosen item runs: the item may keep the
                            // message thread a while (asking the desktop for an opener),
                            // and an embedding host may hand the expose event over late.
                            if (auto* top = safe->getTopLevelComponent())
                            {
                                // repaint only marks the area as due; the peer call below paints
                                // it at once. A window not on the desktop has no peer.
                                top->repaint();

                                if (auto* peer = top->getPeer())
                                    peer->performAnyPendingRepaintsNow();
                            }

                            // Checked again because painting runs other components' code, which
                            // could delete the owner.
                            if (safe != nullptr)
                                onResult (result);
                        });
}
