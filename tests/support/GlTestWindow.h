#pragma once

// Windows for the OpenGL tests: an editor on the real meter processor inside a top-level window,
// simple widgets, waiting for frames, and screenshots of the virtual display.

#include "processor/Lum1770Processor.h"
#include "widgets/OxJuceEditorBase.h"
#include "widgets/gl/OxJuceOglFontUser.h"
#include "widgets/gl/OxOglChildComponent.h"
#include "widgets/gl/OxOglTree.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace lumox::testing
{

/** An editor whose overlay (drawn after the base's) and driver texts the test may give
    (before rendering is enabled); it counts its ticks, calls onTick at the end of each, and
    keeps the parameter texts shown. */
class TestEditor : public OxJuceEditorBase
{
public:
    TestEditor (OxJuceProcessorBase& processor, int width, int height)
        : OxJuceEditorBase (processor)
    {
        setSize (width, height);
    }

    ~TestEditor() override { getOglComponent().stopRenderThread(); }

    void renderOverlay() override
    {
        OxJuceEditorBase::renderOverlay();
        if (overlay)
            overlay();
    }

    void readOpenGlDriverTexts (juce::String& version, juce::String& extensions) override
    {
        if (driverTexts)
            driverTexts (version, extensions);
        else
            OxJuceEditorBase::readOpenGlDriverTexts (version, extensions);
    }

    void displayParameterText (const juce::String& text, int) override { shownTexts.add (text); }
    void updateProductGui() override
    {
        if (duringRefresh)
            duringRefresh();
    }
    void updateMeters() override
    {
        ++ticks;
        if (onTick)
            onTick();
    }

    std::function<void()> overlay;
    std::function<void (juce::String&, juce::String&)> driverTexts;
    /** Called at the end of every tick. */
    std::function<void()> onTick;
    /** Called inside every refresh of the window, after the controls and the menu. */
    std::function<void()> duringRefresh;
    juce::StringArray shownTexts;
    int ticks = 0;
};

/** Keeps what would have been opened instead of opening it. */
class RecordingDesktop : public OxJuceDesktopHandlers
{
public:
    bool openUrl (const juce::String& url) override
    {
        urls.add (url);
        return true;
    }

    bool openDocument (const juce::File& file) override
    {
        documents.add (file.getFullPathName());
        return documentsOpen;
    }

    juce::StringArray urls;
    juce::StringArray documents;
    bool documentsOpen = true;
};

/** A top-level window without a title bar, holding a component at an offset. */
class TestWindow : public juce::Component
{
public:
    TestWindow (juce::Component& content, juce::Rectangle<int> screenBounds,
                juce::Point<int> contentOffset)
    {
        setOpaque (true);
        content.setTopLeftPosition (contentOffset);
        addAndMakeVisible (content);
        setBounds (screenBounds);
        addToDesktop (0);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (40, 40, 80)); }
};

/** A widget that fills its bounds with a colour. */
class ColourBox : public OxOglChildComponent
{
public:
    ColourBox (const juce::String& name, juce::Colour colour)
        : OxOglChildComponent (name), m_colour (colour)
    {
    }

    void setColour (juce::Colour colour)
    {
        const juce::ScopedLock sl (getWidgetLock());
        assignShown (m_colour, colour);
    }

    void render (int) override;

private:
    juce::Colour m_colour;
};

/** A widget that draws its text through the font mix-in, optionally against a width
    reference. */
class TextLine : public OxOglChildComponent, public OxJuceOglFontUser
{
public:
    explicit TextLine (const juce::String& name) : OxOglChildComponent (name) {}

    void setWidthReference (const juce::String& reference)
    {
        const juce::ScopedLock sl (getWidgetLock());
        assignShown (m_widthReference, reference);
    }

    void render (int) override;

    /** Frames that found the text and colour of the last setTextAndColour apart. */
    void setTextAndColour (const juce::String& text, juce::Colour colour);
    std::atomic<int> mismatches{0};
    std::atomic<int> checks{0};
    bool checkPairs = false;

private:
    juce::String m_widthReference;
};

/** Keeps Mesa's driver loaded to the end of the process: unloaded before the leak check, it
    would leave its data that JUCE's leaked visual information points to reported as leaked. */
void keepOpenGlDriverLoaded();

/** The message loop runs until the condition holds; false when the time runs out. */
bool runUntil (const std::function<bool()>& condition, int timeoutMs = 30000);

/** Asks for frames until the component has drawn that many more. */
bool waitForFrames (OxOglComponent& component, int frames);

/** The whole virtual screen, also saved as <screenshot folder>/<name>.png. */
juce::Image takeScreenshot (const juce::String& name);

/** Gives the widget the editor and adds it (visible) to the parent. */
void addWidget (OxJuceEditorBase& editor, juce::Component& parent, OxOglChildComponent& widget);

/** Real input through the X server: xdotool with these arguments, waited for. */
bool xdotool (const juce::StringArray& arguments);

/** Moves the pointer to the centre of the component, then clicks, presses or releases the
    left button there. */
bool moveTo (juce::Component& component);
bool clickOn (juce::Component& component);
bool pressOn (juce::Component& component);
bool releaseButton();

/** A mouse event at the component's centre with the modifiers, for calling handlers directly
    where no real input is needed. */
juce::MouseEvent mouseEventFor (juce::Component& component, juce::ModifierKeys modifiers = {},
                                bool dragged = false);

/** The component of that name in the tree below root (root itself included); null when none. */
juce::Component* findComponent (juce::Component& root, const juce::String& name);

/** True when every channel lies within tolerance. */
bool closeTo (juce::Colour actual, juce::Colour expected, int tolerance);

/** Pixels of an area of one screenshot that differ by more than a trace (8 in a channel) from
    the area of the same size at another place of a second one. */
int differingPixels (const juce::Image& a, juce::Rectangle<int> area, const juce::Image& b,
                     juce::Point<int> placeInB);

/** The first few of those pixels, each as its place in the area and its two colours, for a
    failure's message. */
juce::String whereTheyDiffer (const juce::Image& a, juce::Rectangle<int> area, const juce::Image& b,
                              juce::Point<int> placeInB);

/** The colour a source drawn with alpha blending over a background gives. */
juce::Colour blendOver (juce::Colour background, juce::Colour source);

} // namespace lumox::testing
